#pragma once
#include "game/combat/BattleEvents.h"
#include "game/combat/Health.h"
#include "platform/scene/Ref.h"

namespace game {

// An enemy's hit points. Its death pays the player and counts towards the end of the wave; it
// keeps taking damage after the level has ended.
class HealthControllerEnemy : public Health {
public:
    int enemyValue = 0;
    platform::Ref<BattleFlow> gameManager;
    platform::Ref<WaveCounter> enemySpawner;

    void Awake() override;
    void ReduceHealth(float damage, platform::Transform* attackerT, bool itsExplosion) override;

    static void Reflect(platform::TypeBuilder<HealthControllerEnemy>& r);

private:
    void Die(platform::Transform* attackerT, bool itsExplosion);
};

}  // namespace game
