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

void HealthControllerEnemy::ReduceHealth(float damage, Transform* attackerT, bool itsExplosion) {
    // Without this test a second hit on the corpse would run Die again and pay enemyValue twice.
    if (isDead) return;
    // With 1000 maxHealth, a hit of 400 leaves 0.6 and a further 600 ends the enemy, since nothing
    // above 0 remains.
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

void HealthControllerEnemy::Reflect(TypeBuilder<HealthControllerEnemy>& r) {
    r.Required("healthCanvas")
        .Required("healthLine")
        .Field("enemyValue", &HealthControllerEnemy::enemyValue)
        .Field("gameManager", &HealthControllerEnemy::gameManager)
        .RequiredAtRunTime()
        .Field("enemySpawner", &HealthControllerEnemy::enemySpawner)
        .RequiredAtRunTime()
        .Method("ReduceHealth", &HealthControllerEnemy::ReduceHealth);
}

}  // namespace game
