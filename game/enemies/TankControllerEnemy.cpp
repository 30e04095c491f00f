/*
 * Settles death first each frame, then fights if engaged, runs the reload and drives on, so the
 * tank never stops to shoot. Firing and reloading meet in readyToShoot: Fight clears it and loads
 * shootDelta, and Update counts that down and sets it again.
 */
#include "game/enemies/TankControllerEnemy.h"

#include "game/combat/BulletManagerEnemy.h"
#include "game/flow/AttackingState.h"
#include "platform/math/Quaternion.h"
#include "platform/runtime/Time.h"

namespace game {

using namespace platform;

void TankControllerEnemy::Update() {
    if (DeathStep(false)) return;
    if (attackingState && attackingState->engaged) Fight();
    // The reload runs without a target too, so a loaded gun waits for one. With shootTime 0.15 and
    // frames of 0.04 s, the count goes 0.11, 0.07, 0.03, -0.01, and the next shot can leave one
    // frame later.
    if (!readyToShoot) {
        shootDelta -= Time::deltaTime();
        if (shootDelta < 0) readyToShoot = true;
    }
    Drive(kArrivalRadius);
}

void TankControllerEnemy::Fight() {
    Transform* target = LiveTarget();
    if (!target) return;
    Quaternion look = AimGun(gun.get(), target, kGunTurnRate, targetDir);
    // At 6 degrees off, the gun keeps turning and the loaded shot is kept.
    if (!gun || Quaternion::Angle(gun->rotation(), look) >= 5 || !readyToShoot) return;
    if (bulletManager) bulletManager->ShootWithTheDamage(target, gunOutput.get(), damage);
    if (shootParticle) shootParticle->Play();
    readyToShoot = false;
    shootDelta = shootTime;
}

void TankControllerEnemy::Reflect(TypeBuilder<TankControllerEnemy>& r) {
    r.Field("damage", &TankControllerEnemy::damage)
        .Field("shootTime", &TankControllerEnemy::shootTime)
        .Field("shootDelta", &TankControllerEnemy::shootDelta)
        .Field("gunOutput", &TankControllerEnemy::gunOutput)
        .Field("gun", &TankControllerEnemy::gun)
        .Field("targetDir", &TankControllerEnemy::targetDir)
        .Field("bulletManager", &TankControllerEnemy::bulletManager)
        .Field("shootParticle", &TankControllerEnemy::shootParticle)
        .Field("readyToShoot", &TankControllerEnemy::readyToShoot);
    ReflectRoad(r, false);
}

}  // namespace game
