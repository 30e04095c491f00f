#pragma once
#include <memory>

#include "game/combat/HealthBar.h"
#include "game/combat/HitFlash.h"
#include "platform/render/Camera.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Image.h"

namespace game {

class RagdollManager;

// What a friendly and an enemy health share: the hit points, the bar over the body (hidden until
// the first hit), the white flash of a hit and the dead look, the ragdoll a death hands the body to.
class Health : public platform::Component {
public:
    float maxHealth = 1000;
    float healthAmount = 1;
    bool isDead = false;
    platform::Ref<platform::Transform> attacker;
    platform::Ref<platform::Image> healthLine;
    platform::Ref<platform::Camera> gameCamera;
    platform::Ref<platform::GameObject> healthCanvas;
    platform::Ref<RagdollManager> ragdollManager;
    Renderers renderes;
    std::shared_ptr<platform::Material> normalMat, whiteMat, deadMat;

    void Update() override { FaceCamera(healthCanvas, gameCamera); }
    virtual void ReduceHealth(float damage, platform::Transform* attackerT, bool itsExplosion) = 0;
    void MatWhite() { StartHitFlash(*this); }
    void MatNormal() { EndHitFlash(*this); }
    void DeadMat() { SetLook(renderes, deadMat); }

    static void Reflect(platform::TypeBuilder<Health>& r);
};

}  // namespace game
