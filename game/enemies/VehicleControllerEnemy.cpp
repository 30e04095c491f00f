/*
 * Settles death first each frame, then fights if engaged, and drives on in either case. Fight
 * turns the gun and runs the firing clock side by side, and the angle between gun and target has
 * no say in when a shot leaves.
 */
#include "game/enemies/VehicleControllerEnemy.h"

#include "game/combat/BulletManagerEnemy.h"
#include "game/flow/AttackingState.h"
#include "platform/runtime/Time.h"

namespace game {

using namespace platform;

void VehicleControllerEnemy::Update() {
    if (DeathStep(true)) return;
    if (attackingState && attackingState->engaged) Fight();
    Drive(kArrivalRadius);
}

void VehicleControllerEnemy::Fight() {
    Transform* target = LiveTarget();
    if (!target) return;
    AimGun(gun.get(), target, kGunTurnRate, targetDir);
    // The clock runs only with a live target, so it stands still between fights. It starts at 0,
    // which makes the first frame of the first fight fire.
    shootDelta -= Time::deltaTime();
    if (shootDelta >= 0) return;
    shootDelta = shootTime;
    if (bulletManager) bulletManager->ShootWithTheDamage(target, gunOutput.get(), damage);
}

void VehicleControllerEnemy::Reflect(TypeBuilder<VehicleControllerEnemy>& r) {
    r.Field("damage", &VehicleControllerEnemy::damage)
        .Field("shootTime", &VehicleControllerEnemy::shootTime)
        .Field("shootDelta", &VehicleControllerEnemy::shootDelta)
        .Field("gunOutput", &VehicleControllerEnemy::gunOutput)
        .Field("gun", &VehicleControllerEnemy::gun)
        .Field("targetDir", &VehicleControllerEnemy::targetDir)
        .Field("bulletManager", &VehicleControllerEnemy::bulletManager);
    ReflectRoad(r, true);
}

}  // namespace game
