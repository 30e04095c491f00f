#pragma once
#include "game/combat/BattleEvents.h"
#include "game/combat/Health.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"

namespace game {

// The hit points of a deployed friendly unit or of the friendly rocket launcher. It takes no
// damage while the level is not running.
class HealthController : public Health {
public:
    platform::Ref<ArmyList> cardManager;
    platform::Ref<BattleFlow> gameManager;
    platform::Ref<platform::GameObject> healParticle;

    void Awake() override;
    void ReduceHealth(float damage, platform::Transform* attackerT, bool itsExplosion) override;
    void Heal(float healAmount);

    static void Reflect(platform::TypeBuilder<HealthController>& r);

private:
    void Die(platform::Transform* attackerT, bool itsExplosion);
};

}  // namespace game
