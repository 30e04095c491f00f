/*
 * Turns the object a little each frame, scaled by frame time so the rate doesn't depend on frame
 * rate.
 */
#include "game/command/Rotator.h"

#include "platform/content/Reflection.h"
#include "platform/runtime/Time.h"
#include "platform/scene/Transform.h"

namespace game {

using namespace platform;

void Rotator::Update() {
    if (stopRotating) return;
    // The axis isn't normalized here, so a longer one spins faster.
    transform()->Rotate(targetAxis * (Time::deltaTime() * rotationSpeed));
}

void Rotator::Reflect(TypeBuilder<Rotator>& r) {
    r.Field("rotationSpeed", &Rotator::rotationSpeed)
        .Field("targetAxis", &Rotator::targetAxis)
        .Field("stopRotating", &Rotator::stopRotating);
}

}  // namespace game
