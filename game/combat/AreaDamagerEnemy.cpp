/*
 * Runs a timed damage window against colliders tagged Soldier: enabling the object opens it, the
 * delayed DisableIt call closes it, and an entry in between costs the unit the full damage.
 */
#include "game/combat/AreaDamagerEnemy.h"

#include "game/combat/HealthController.h"
#include "platform/content/Reflection.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"

namespace game {

using namespace platform;

void AreaDamagerEnemy::OnEnable() {
    isDamaging = true;
    Invoke("DisableIt", kWindowSeconds);
}

// Damage falls on entry and not per frame, so a collider that stays inside is not hit again.
void AreaDamagerEnemy::OnTriggerEnter(Collider& other) {
    if (!isDamaging || !other.CompareTag("Soldier")) return;
    if (auto* health = other.GetComponent<HealthController>()) health->ReduceHealth(damage, transform(), true);
}

void AreaDamagerEnemy::Reflect(TypeBuilder<AreaDamagerEnemy>& r) {
    r.Field("damage", &AreaDamagerEnemy::damage)
        .Field("isDamaging", &AreaDamagerEnemy::isDamaging)
        .Method("DisableIt", &AreaDamagerEnemy::DisableIt);
}

}  // namespace game
