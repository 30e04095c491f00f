/*
 * Opens a short damage window when the object is enabled and hurts enemies whose colliders enter
 * while it is open. OnEnable raises isDamaging and schedules DisableIt to lower it; OnTriggerEnter
 * tests the flag first, so later arrivals pass unharmed.
 */
#include "game/combat/AreaDamager.h"

#include "game/combat/Enabler.h"
#include "game/combat/HealthControllerEnemy.h"
#include "platform/content/Reflection.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"

namespace game {

using namespace platform;

void AreaDamager::OnEnable() {
    isDamaging = true;
    // The method is scheduled by name, so the string has to change together with the method and
    // its Reflect entry.
    Invoke("DisableIt", kWindowSeconds);
}

void AreaDamager::OnTriggerEnter(Collider& other) {
    if (!isDamaging || !other.CompareTag("Enemy")) return;
    if (auto* health = other.GetComponent<HealthControllerEnemy>()) health->ReduceHealth(damage, transform(), true);
    // The damage effect appears at every collider tagged Enemy that gets this far, even one
    // without a health component.
    if (damageEnabler) damageEnabler->EnableObject(other.transform());
}

void AreaDamager::Reflect(TypeBuilder<AreaDamager>& r) {
    r.Field("damage", &AreaDamager::damage)
        .Field("isDamaging", &AreaDamager::isDamaging)
        .Field("damageEnabler", &AreaDamager::damageEnabler)
        .Method("DisableIt", &AreaDamager::DisableIt);
}

}  // namespace game
