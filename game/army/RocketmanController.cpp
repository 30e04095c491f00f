/*
 * Splits a shot in two: Fire triggers the animation and starts the reload, while the separate
 * Shoot call sends the rocket at whatever shootingTarget then holds.
 */
#include "game/army/RocketmanController.h"

#include "game/combat/BulletManagerSoldier.h"
#include "platform/runtime/Time.h"

namespace game {

using namespace platform;

void RocketmanController::Fire(bool facing) {
    if (!facing || !readyToShoot) return;
    if (animator) animator->SetTrigger("shoot");
    // Cleared here and not in Shoot, so the next facing frame does not set the trigger again.
    readyToShoot = false;
    shootDelta = shootTime;
}

void RocketmanController::Reload() {
    if (readyToShoot) return;
    shootDelta -= Time::deltaTime();
    if (shootDelta < 0) readyToShoot = true;
}

void RocketmanController::Shoot() {
    if (bulletManager) bulletManager->ShootWithTheDamage(shootingTarget.get(), gunOutput.get(), 0);
}

void RocketmanController::Reflect(TypeBuilder<RocketmanController>& r) {
    ReflectCommon(r, true);
    r.Field("readyToShoot", &RocketmanController::readyToShoot).Method("Shoot", &RocketmanController::Shoot);
}

}  // namespace game
