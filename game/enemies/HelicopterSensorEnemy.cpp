/*
 * Hands an entering object tagged "Soldier" to the helicopter controller, then disables its own
 * collider. Without a controller the entry is ignored and the collider stays on. Awake replaces
 * any loaded `thisCollider` with the object's own.
 */
#include "game/enemies/HelicopterSensorEnemy.h"

#include "game/enemies/HelicopterControllerEnemy.h"
#include "platform/scene/GameObject.h"

namespace game {

using namespace platform;

void HelicopterSensorEnemy::Awake() { thisCollider = GetComponent<Collider>(); }

void HelicopterSensorEnemy::OnTriggerEnter(Collider& other) {
    if (!other.gameObject()->CompareTag("Soldier") || !controller) return;
    controller->SetTarget(other.transform());
    if (thisCollider) thisCollider->SetEnabled(false);
}

void HelicopterSensorEnemy::Reflect(TypeBuilder<HelicopterSensorEnemy>& r) {
    r.Field("thisCollider", &HelicopterSensorEnemy::thisCollider)
        .Field("controller", &HelicopterSensorEnemy::controller);
}

}  // namespace game
