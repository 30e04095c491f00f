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

// An enemy's hit points. Its death pays the player and counts towards the end of the wave; it
// keeps taking damage after the level has ended.
class HealthControllerEnemy : public platform::Component {
public:
    int enemyValue = 0;
    float maxHealth = 1000;
    float healthAmount = 1;
    bool isDead = false;
    platform::Ref<platform::Transform> attacker;
    platform::Ref<platform::Image> healthLine;
    platform::Ref<platform::Camera> gameCamera;
    platform::Ref<platform::GameObject> healthCanvas;
    platform::Ref<BattleFlow> gameManager;
    platform::Ref<WaveCounter> enemySpawner;
    platform::Ref<RagdollManager> ragdollManager;
    Renderers renderes;
    std::shared_ptr<platform::Material> normalMat, whiteMat, deadMat;

    void Awake() override;
    void Update() override;
    void ReduceHealth(float damage, platform::Transform* attackerT, bool itsExplosion);
    void MatWhite();
    void MatNormal();
    void DeadMat() { SetLook(renderes, deadMat); }

    static void Reflect(platform::TypeBuilder<HealthControllerEnemy>& r);

private:
    void Die(platform::Transform* attackerT, bool itsExplosion);
};

}  // namespace game
