/*
 * Turns an object's movement between frames into wheel roll and dust. LateUpdate measures the step
 * since the last frame and passes the part along the heading to both; OnEnable drops the stored
 * position, so ground covered while disabled is not rolled off in one jump.
 */
#include "game/enemies/WheelSpin.h"

#include <cmath>

#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/runtime/Time.h"

namespace game {

using namespace platform;

void WheelSpin::OnEnable() { seen_ = false; }

void WheelSpin::OnDisable() { RaiseDust(false); }

void WheelSpin::LateUpdate() {
    Vector3 now = transform()->position();
    Vector3 moved = seen_ ? now - last_ : Vector3();
    last_ = now;
    seen_ = true;
    // Only the ground covered along the heading rolls the wheels: a wreck thrown up or sinking,
    // or a vehicle turning on the spot, does not.
    Vector3 flat = transform()->forward();
    flat.y = 0;
    float along = flat.magnitude() > 1e-4f ? Vector3::Dot(moved, flat.normalized()) : 0.0f;
    Roll(along);
    float dt = Time::deltaTime();
    // The test on dt avoids a division by zero and lets the dust stop in a paused frame.
    RaiseDust(dt > 0 && std::abs(along) / dt > dustSpeed);
}

void WheelSpin::Roll(float distance) {
    if (distance == 0 || radius <= 0) return;
    // Distance over radius is the angle in radians: 0.45 units on a 0.45 wheel give 1, about 57.3
    // degrees.
    Quaternion turn = Quaternion::AngleAxis(distance / radius * Mathf::Rad2Deg, axle);
    for (auto& wheel : wheels)
        if (wheel) wheel->SetLocalRotation(wheel->localRotation() * turn);
}

void WheelSpin::RaiseDust(bool moving) {
    if (!dust) return;
    if (moving && !dust->isEmitting()) dust->Play(false);
    if (!moving && dust->isEmitting()) dust->Stop(false);
}

void WheelSpin::Reflect(TypeBuilder<WheelSpin>& r) {
    r.Field("wheels", &WheelSpin::wheels)
        .Field("radius", &WheelSpin::radius)
        .Field("axle", &WheelSpin::axle)
        .Field("dust", &WheelSpin::dust)
        .Field("dustSpeed", &WheelSpin::dustSpeed);
}

}  // namespace game
