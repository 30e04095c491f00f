/*
 * Passes an entering collider tagged Soldier to the gunner, then disables its own collider so that
 * later arrivals can't replace the locked target. Without a controller it stays open, since nobody
 * would enable it again.
 */
#include "game/enemies/TowermanEnemySensor.h"

#include "game/enemies/TowermanControllerEnemy.h"
#include "platform/content/Reflection.h"
#include "platform/scene/GameObject.h"

namespace game {

using namespace platform;

void TowermanEnemySensor::Awake() { thisCollider = GetComponent<Collider>(); }

void TowermanEnemySensor::OnTriggerEnter(Collider& other) {
    if (!other.gameObject()->CompareTag("Soldier") || !controller) return;
    controller->SetTarget(other.transform());
    if (thisCollider) thisCollider->SetEnabled(false);
}

void TowermanEnemySensor::Reflect(TypeBuilder<TowermanEnemySensor>& r) {
    r.Field("thisCollider", &TowermanEnemySensor::thisCollider).Field("controller", &TowermanEnemySensor::controller);
}

}  // namespace game
