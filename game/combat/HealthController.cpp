/*
 * Applies damage and healing to a friendly unit, keeping healthAmount as a fraction of maxHealth
 * rather than as points. ReduceHealth lets TakeHit lower the fraction and update the bar, and goes
 * on to Die when nothing is left. Die sets isDead, which turns later hits away.
 */
#include "game/combat/HealthController.h"

#include <algorithm>

#include "game/combat/HealthBar.h"
#include "game/combat/RagdollManager.h"
#include "platform/content/Reflection.h"
#include "platform/scene/Scene.h"

namespace game {

using namespace platform;

void HealthController::Awake() {
    if (!gameManager) gameManager = FindObjectOfType<BattleFlow>();
}

void HealthController::ReduceHealth(float damage, Transform* attackerT, bool itsExplosion) {
    if (isDead || !gameManager || !gameManager->battleRunning()) return;
    if (!TakeHit(*this, damage)) Die(attackerT, itsExplosion);
}

// Untagged before the ragdoll takes the body, so no sensor or bullet picks the corpse again.
void HealthController::Die(Transform* attackerT, bool itsExplosion) {
    attacker = attackerT;
    // A white flash may still be pending; its MatNormal call sees this flag and leaves the look
    // alone.
    isDead = true;
    if (healthCanvas) healthCanvas->SetActive(false);
    if (cardManager) cardManager->UnitLost(*this);
    gameObject()->SetTag("Untagged");
    if (ragdollManager) ragdollManager->ToggleRagdoll(true, attackerT, itsExplosion);
}

void HealthController::Heal(float healAmount) {
    // Capped at full health: with maxHealth 1000, healing 300 points at 0.9 would give 1.2 and is
    // stored as 1.
    healthAmount = std::min(1.0f, healthAmount + healAmount / maxHealth);
    if (healthLine) healthLine->SetFillAmount(healthAmount);
    if (healParticle) healParticle->SetActive(true);
}

void HealthController::Reflect(TypeBuilder<HealthController>& r) {
    r.Required("healthCanvas")
        .Required("healthLine")
        .Field("cardManager", &HealthController::cardManager)
        .Field("gameManager", &HealthController::gameManager)
        .RequiredAtRunTime()
        .Field("healParticle", &HealthController::healParticle)
        .Method("ReduceHealth", &HealthController::ReduceHealth)
        .Method("Heal", &HealthController::Heal);
}

}  // namespace game
