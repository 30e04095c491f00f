#pragma once
#include "game/army/InfantryController.h"

namespace game {

// A rocket trooper: starts its firing animation when it faces the target and is loaded; the
// animation fires a rocket whose explosion does the damage.
class RocketmanController : public InfantryController {
public:
    bool readyToShoot = false;

    RocketmanController() : InfantryController(5, true) {}

    // Called by the firing animation at the moment the rocket leaves.
    void Shoot();

    static void Reflect(platform::TypeBuilder<RocketmanController>& r);

protected:
    RocketmanController(float bodyTurnRate, bool aimsGun) : InfantryController(bodyTurnRate, aimsGun) {}
    void Fire(bool facing) override;
    void Reload() override;
};

}  // namespace game
