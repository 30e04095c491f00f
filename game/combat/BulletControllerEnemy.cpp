/*
 * Flies the bullet one physics step at a time and ends it at the first thing its ray meets.
 * FlyAndLookAhead moves the transform and fills hit; a collider tagged Soldier then loses health,
 * the impact effect is placed, and the object is deactivated.
 */
#include "game/combat/BulletControllerEnemy.h"

#include "game/combat/BulletFlight.h"
#include "game/combat/Enabler.h"
#include "game/combat/HealthController.h"
#include "platform/content/Reflection.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"

namespace game {

using namespace platform;

void BulletControllerEnemy::FixedUpdate() {
    if (!FlyAndLookAhead(*transform(), bulletspeed, rayDis, layerMask, hit)) return;
    // Even a zero-damage hit goes through, so the unit still flashes and shows its bar.
    if (hit.collider->CompareTag("Soldier"))
        if (auto* health = hit.collider->GetComponent<HealthController>())
            health->ReduceHealth(damage, transform(), false);
    if (hitEnabler) hitEnabler->EnableObject(transform());
    // Whatever the ray met ends the flight, including things that take no damage. The object is
    // only switched off, so the pool can fire it again.
    gameObject()->SetActive(false);
}

void BulletControllerEnemy::Reflect(TypeBuilder<BulletControllerEnemy>& r) {
    r.Field("bulletspeed", &BulletControllerEnemy::bulletspeed)
        .Field("rayDis", &BulletControllerEnemy::rayDis)
        .Field("damage", &BulletControllerEnemy::damage)
        .Field("hitEnabler", &BulletControllerEnemy::hitEnabler)
        .Field("layerMask", &BulletControllerEnemy::layerMask);
}

}  // namespace game
