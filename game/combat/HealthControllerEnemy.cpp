#include "game/combat/HealthControllerEnemy.h"

#include "game/combat/HealthBar.h"
#include "game/combat/RagdollManager.h"
#include "platform/content/Reflection.h"
#include "platform/scene/Scene.h"

namespace game {

using namespace platform;

void HealthControllerEnemy::Awake() {
    if (!gameManager) gameManager = FindObjectOfType<BattleFlow>();
    if (!enemySpawner) enemySpawner = FindObjectOfType<WaveCounter>();
}

void HealthControllerEnemy::Update() { FaceCamera(healthCanvas, gameCamera); }

void HealthControllerEnemy::ReduceHealth(float damage, Transform* attackerT, bool itsExplosion) {
    if (isDead) return;
    if (!TakeHit(*this, damage)) Die(attackerT, itsExplosion);
}

// The order matters: nothing may target the body once it is handed to the ragdoll, and the
// spawner must see the coins already paid when it decides the level is won.
void HealthControllerEnemy::Die(Transform* attackerT, bool itsExplosion) {
    attacker = attackerT;
    isDead = true;
    if (healthCanvas) healthCanvas->SetActive(false);
    gameObject()->SetTag("Untagged");
    if (ragdollManager) ragdollManager->ToggleRagdoll(true, attackerT, itsExplosion);
    if (gameManager) gameManager->EnemyDied(enemyValue);
    if (enemySpawner) enemySpawner->EnemyGone();
}

void HealthControllerEnemy::MatWhite() { StartHitFlash(*this); }

void HealthControllerEnemy::MatNormal() { EndHitFlash(*this); }

void HealthControllerEnemy::Reflect(TypeBuilder<HealthControllerEnemy>& r) {
    r.Field("enemyValue", &HealthControllerEnemy::enemyValue)
        .Field("maxHealth", &HealthControllerEnemy::maxHealth)
        .Field("healthAmount", &HealthControllerEnemy::healthAmount)
        .Field("isDead", &HealthControllerEnemy::isDead)
        .Field("attacker", &HealthControllerEnemy::attacker)
        .Field("healthLine", &HealthControllerEnemy::healthLine)
        .Field("gameCamera", &HealthControllerEnemy::gameCamera)
        .Field("healthCanvas", &HealthControllerEnemy::healthCanvas)
        .Field("gameManager", &HealthControllerEnemy::gameManager)
        .RequiredAtRunTime()
        .Field("enemySpawner", &HealthControllerEnemy::enemySpawner)
        .RequiredAtRunTime()
        .Field("ragdollManager", &HealthControllerEnemy::ragdollManager)
        .Field("renderes", &HealthControllerEnemy::renderes)
        .Field("normalMat", &HealthControllerEnemy::normalMat)
        .Field("whiteMat", &HealthControllerEnemy::whiteMat)
        .Field("deadMat", &HealthControllerEnemy::deadMat)
        .Method("ReduceHealth", &HealthControllerEnemy::ReduceHealth)
        .Method("MatWhite", &HealthControllerEnemy::MatWhite)
        .Method("MatNormal", &HealthControllerEnemy::MatNormal)
        .Method("DeadMat", &HealthControllerEnemy::DeadMat);
}

}  // namespace game
