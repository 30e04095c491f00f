#pragma once
#include <memory>

#include "game/army/RocketmanController.h"
#include "game/combat/HitFlash.h"
#include "platform/render/Material.h"
#include "platform/scene/GameObject.h"

namespace game {

// An anti-tank unit: fires like the rocket trooper but turns its whole body and shows a muzzle
// flash; it dies like a vehicle, blown up, burned and sunk into the ground.
class AntitankController : public RocketmanController {
public:
    Renderers thisRenderer;
    std::shared_ptr<platform::Material> burnedMat;
    platform::Ref<platform::GameObject> fireParticle;
    platform::Ref<platform::GameObject> explosionParticle;
    float force = 0;
    float torqueForce = 0;
    float disappearHeight = -16;

    AntitankController() : RocketmanController(7, false) {}

    void Shoot();

    static void Reflect(platform::TypeBuilder<AntitankController>& r);

protected:
    void DeathReaction() override;
};

}  // namespace game
