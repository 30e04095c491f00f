/*
 * Burns the enemies inside a short-lived trigger volume. Each activation schedules its own
 * switch-off, so whoever fires it only has to activate the object again.
 */
#include "game/combat/FlameDamager.h"

#include "game/combat/Enabler.h"
#include "game/combat/HealthControllerEnemy.h"
#include "platform/content/Reflection.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"

namespace game {

using namespace platform;

void FlameDamager::OnEnable() { Invoke("DisableIt", kBurstSeconds); }

void FlameDamager::DisableIt() { gameObject()->SetActive(false); }

void FlameDamager::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("Enemy")) return;
    // With the default 100 damage, an enemy with 1000 maxHealth loses 0.1 of its bar. The flame's
    // own transform goes along as the attacker, so a killing burst throws the body away from the
    // flame.
    if (auto* health = other.GetComponent<HealthControllerEnemy>()) health->ReduceHealth(damage, transform(), false);
    if (damageEnabler) damageEnabler->EnableObject(other.transform());
}

void FlameDamager::Reflect(TypeBuilder<FlameDamager>& r) {
    r.Field("damage", &FlameDamager::damage)
        .Field("damageEnabler", &FlameDamager::damageEnabler)
        .Method("DisableIt", &FlameDamager::DisableIt);
}

}  // namespace game
