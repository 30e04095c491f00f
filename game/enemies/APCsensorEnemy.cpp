/*
 * Awake takes the object's own collider, replacing any loaded one, and an entering object tagged
 * "Soldier" disables it; nothing here enables it again.
 */
#include "game/enemies/APCsensorEnemy.h"

#include "platform/content/Reflection.h"
#include "platform/scene/GameObject.h"

namespace game {

using namespace platform;

void APCsensorEnemy::Awake() { thisCollider = GetComponent<Collider>(); }

void APCsensorEnemy::OnTriggerEnter(Collider& other) {
    if (other.gameObject()->CompareTag("Soldier") && thisCollider) thisCollider->SetEnabled(false);
}

void APCsensorEnemy::Reflect(TypeBuilder<APCsensorEnemy>& r) { r.Field("thisCollider", &APCsensorEnemy::thisCollider); }

}  // namespace game
