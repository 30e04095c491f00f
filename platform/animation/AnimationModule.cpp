/*
 * Ties animation to content loading: Animator becomes a type that content can name, and controller
 * files are parsed by LoadAnimationAsset.
 */
#include "platform/animation/AnimationModule.h"

#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/content/AssetLibrary.h"
#include "platform/content/Reflection.h"

namespace platform {

void RegisterAnimationModule() {
    RegisterType<Animator>("Animator");
    AssetLibrary::RegisterKind(AnimatorController::kAssetKind, "animations", LoadAnimationAsset);
}

}  // namespace platform
