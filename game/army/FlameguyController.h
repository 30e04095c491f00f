#pragma once
#include "game/army/InfantryController.h"
#include "platform/scene/GameObject.h"

namespace game {

// A flame trooper: while it faces its target it keeps the flame on and sets off a burst of the
// flame volume every `shootTime` seconds of facing.
class FlameguyController : public InfantryController {
public:
    bool flameIsOn = false;
    platform::Ref<platform::GameObject> damager;
    platform::Ref<platform::ParticleSystem> flameParticle;

    FlameguyController() : InfantryController(8, true) {}

    static void Reflect(platform::TypeBuilder<FlameguyController>& r);

protected:
    void Fire(bool facing) override;
    void Idle() override;
    void DeathReaction() override;
};

}  // namespace game
