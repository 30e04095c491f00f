#pragma once
#include <memory>

#include "game/combat/BattleEvents.h"
#include "game/combat/HitFlash.h"
#include "platform/render/Camera.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Image.h"

namespace game {

class RagdollManager;

// The hit points of a deployed friendly unit or of the friendly rocket launcher. It takes no
// damage while the level is not running.
class HealthController : public platform::Component {
public:
    float maxHealth = 1000;
    float healthAmount = 1;
    bool isDead = false;
    platform::Ref<platform::GameObject> healthCanvas;
    platform::Ref<platform::Transform> attacker;
    platform::Ref<platform::Image> healthLine;
    platform::Ref<platform::Camera> gameCamera;
    platform::Ref<ArmyList> cardManager;
    platform::Ref<BattleFlow> gameManager;
    platform::Ref<RagdollManager> ragdollManager;
    Renderers renderes;
    std::shared_ptr<platform::Material> normalMat, whiteMat, deadMat;
    platform::Ref<platform::GameObject> healParticle;

    void Awake() override;
    void Update() override;
    void ReduceHealth(float damage, platform::Transform* attackerT, bool itsExplosion);
    void Heal(float healAmount);
    void MatWhite();
    void MatNormal();
    void DeadMat() { SetLook(renderes, deadMat); }

    static void Reflect(platform::TypeBuilder<HealthController>& r);

private:
    void Die(platform::Transform* attackerT, bool itsExplosion);
};

}  // namespace game
