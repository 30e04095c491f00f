#pragma once
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace game {

// The aiming step of an emplacement fed by a StaySensor (`shootingTarget`, `engaged`,
// `hasTarget`, `targetDir`, `gun`, `kTurnRate`): the gun turns towards the enemy the sensor
// holds, aimed a little above its feet. Once that enemy died or left the field, the emplacement
// stands down and frees its sensor to take the next one; false then, and nothing is fired.
template <class Emplacement>
bool AimAtStayTarget(Emplacement& e, float dt) {
    platform::Transform* target = e.shootingTarget.get();
    if (!target || !target->gameObject()->CompareTag("Enemy")) {
        e.engaged = false;
        e.hasTarget = false;
        return false;
    }
    e.targetDir = target->position() - e.transform()->position() + platform::Vector3(0, 1, 0);
    if (e.gun)
        e.gun->SetRotation(platform::Quaternion::Slerp(
            e.gun->rotation(), platform::Quaternion::LookRotation(e.targetDir), dt * Emplacement::kTurnRate));
    return true;
}

}  // namespace game
