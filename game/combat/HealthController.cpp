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

void HealthController::Update() { FaceCamera(healthCanvas, gameCamera); }

void HealthController::ReduceHealth(float damage, Transform* attackerT, bool itsExplosion) {
    if (isDead || !gameManager || !gameManager->battleRunning()) return;
    if (!TakeHit(*this, damage)) Die(attackerT, itsExplosion);
}

// Untagged before the ragdoll takes the body, so no sensor or bullet picks the corpse again.
void HealthController::Die(Transform* attackerT, bool itsExplosion) {
    attacker = attackerT;
    isDead = true;
    if (healthCanvas) healthCanvas->SetActive(false);
    if (cardManager) cardManager->UnitLost(*this);
    gameObject()->SetTag("Untagged");
    if (ragdollManager) ragdollManager->ToggleRagdoll(true, attackerT, itsExplosion);
}

void HealthController::Heal(float healAmount) {
    healthAmount = std::min(1.0f, healthAmount + healAmount / maxHealth);
    if (healthLine) healthLine->SetFillAmount(healthAmount);
    if (healParticle) healParticle->SetActive(true);
}

void HealthController::MatWhite() { StartHitFlash(*this); }

void HealthController::MatNormal() { EndHitFlash(*this); }

void HealthController::Reflect(TypeBuilder<HealthController>& r) {
    r.Field("maxHealth", &HealthController::maxHealth)
        .Field("healthAmount", &HealthController::healthAmount)
        .Field("isDead", &HealthController::isDead)
        .Field("healthCanvas", &HealthController::healthCanvas)
        .Required()
        .Field("attacker", &HealthController::attacker)
        .Field("healthLine", &HealthController::healthLine)
        .Required()
        .Field("gameCamera", &HealthController::gameCamera)
        .Field("cardManager", &HealthController::cardManager)
        .Field("gameManager", &HealthController::gameManager)
        .RequiredAtRunTime()
        .Field("ragdollManager", &HealthController::ragdollManager)
        .Field("renderes", &HealthController::renderes)
        .Field("normalMat", &HealthController::normalMat)
        .Field("whiteMat", &HealthController::whiteMat)
        .Field("deadMat", &HealthController::deadMat)
        .Field("healParticle", &HealthController::healParticle)
        .Method("ReduceHealth", &HealthController::ReduceHealth)
        .Method("Heal", &HealthController::Heal)
        .Method("MatWhite", &HealthController::MatWhite)
        .Method("MatNormal", &HealthController::MatNormal)
        .Method("DeadMat", &HealthController::DeadMat);
}

}  // namespace game
