/*
 * Adds the rifleman's firing rhythm to the shared infantry frame: the first Fire of an engagement
 * starts the animation and the countdown, later ones shoot whenever the count is below zero and
 * the body faces the target.
 */
#include "game/army/RiflemanController.h"

#include "game/combat/BulletManagerSoldier.h"
#include "platform/runtime/Time.h"

namespace game {

using namespace platform;

void RiflemanController::Fire(bool facing) {
    if (!shootingStarted) {
        SetShootingBool(true);
        shootingStarted = true;
        // Overwrites what was left of the previous cadence, so a new engagement does not wait out
        // the longer shootTime.
        shootDelta = kFirstShotDelay;
    }
    // The count runs while the rifleman is still turning, so a slow turn fires on arrival.
    shootDelta -= Time::deltaTime();
    if (!facing || shootDelta >= 0) return;
    Shoot();
    shootDelta = shootTime;
}

void RiflemanController::Shoot() {
    if (bulletManager) bulletManager->ShootWithTheDamage(shootingTarget.get(), gunOutput.get(), damage);
}

void RiflemanController::OnTargetDropped() {
    SetShootingBool(false);
    shootingStarted = false;
}

void RiflemanController::Reflect(TypeBuilder<RiflemanController>& r) {
    ReflectCommon(r, true);
    r.Field("damage", &RiflemanController::damage)
        .Field("shootingStarted", &RiflemanController::shootingStarted)
        .Method("Shoot", &RiflemanController::Shoot);
}

}  // namespace game
