/*
 * Registers the engine's modules and then the game's, once per process, through a single function
 * that RunCommandLine calls before any content is loaded.
 */
#include "app/Modules.h"

#include "game/GameModule.h"
#include "platform/animation/AnimationModule.h"
#include "platform/audio/AudioModule.h"
#include "platform/fx/FxModule.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/render/RenderModule.h"
#include "platform/scene/CoreModule.h"
#include "platform/ui/UiModule.h"

namespace roadhold {

void RegisterAllModules() {
    static bool done = false;
    if (done) return;
    // The flag is set before the registrations run, so a repeated or nested call returns without
    // registering a type twice.
    done = true;
    platform::RegisterCoreModule();
    platform::RegisterPhysicsModule();
    platform::RegisterRenderModule();
    platform::RegisterAudioModule();
    platform::RegisterAnimationModule();
    platform::RegisterUiModule();
    platform::RegisterFxModule();
    game::RegisterGameModule();
}

}  // namespace roadhold
