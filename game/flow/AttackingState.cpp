/*
 * Keeps the engaged flag and the target that the vehicles read each frame. A newer target replaces
 * the older: after A and then B, CheckTarget(A) changes nothing and CheckTarget(B) ends the fight.
 */
#include "game/flow/AttackingState.h"

#include "platform/content/Reflection.h"

namespace game {

using namespace platform;

void AttackingState::SetTarget(Transform* target) {
    shootingTarget = target;
    engaged = true;
}

void AttackingState::CheckTarget(Transform* target) {
    // The reference itself stays set, so readers must test engaged first.
    if (shootingTarget.get() == target) engaged = false;
}

void AttackingState::Reflect(TypeBuilder<AttackingState>& r) {
    r.Field("whichPath", &AttackingState::whichPath)
        .Field("engaged", &AttackingState::engaged)
        .Field("shootingTarget", &AttackingState::shootingTarget)
        .Method("SetTarget", &AttackingState::SetTarget)
        .Method("CheckTarget", &AttackingState::CheckTarget);
}

}  // namespace game
