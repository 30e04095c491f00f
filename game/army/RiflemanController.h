#pragma once
#include "game/army/InfantryController.h"

namespace game {

// A rifleman: fires damaging bullets at a steady cadence, the first 0.3 s into an engagement.
class RiflemanController : public InfantryController {
public:
    static constexpr float kFirstShotDelay = 0.3f;

    float damage = 100;
    bool shootingStarted = false;

    RiflemanController() : InfantryController(8, true) {}

    void Shoot();

    static void Reflect(platform::TypeBuilder<RiflemanController>& r);

protected:
    void Fire(bool facing) override;
    void OnTargetDropped() override;
};

}  // namespace game
