/*
 * Hands the jeep its prey: a collider tagged Soldier that enters goes to SetTarget, and the
 * sensor's own collider is then switched off.
 */
#include "game/enemies/HummerSensorEnemy.h"

#include "game/enemies/HummerControllerEnemy.h"
#include "platform/scene/GameObject.h"

namespace game {

using namespace platform;

void HummerSensorEnemy::Awake() { thisCollider = GetComponent<Collider>(); }

void HummerSensorEnemy::OnTriggerEnter(Collider& other) {
    // With no controller linked it returns before switching off, so the sensor stays live.
    if (!other.gameObject()->CompareTag("Soldier") || !enemyController) return;
    enemyController->SetTarget(other.transform());
    if (thisCollider) thisCollider->SetEnabled(false);
}

void HummerSensorEnemy::Reflect(TypeBuilder<HummerSensorEnemy>& r) {
    r.Field("thisCollider", &HummerSensorEnemy::thisCollider)
        .Field("enemyController", &HummerSensorEnemy::enemyController);
}

}  // namespace game
