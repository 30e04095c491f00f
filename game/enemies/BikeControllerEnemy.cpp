/*
 * Drives along its road each frame until DeathStep returns true.
 */
#include "game/enemies/BikeControllerEnemy.h"

namespace game {

void BikeControllerEnemy::Update() {
    if (DeathStep(true)) return;
    Drive(kArrivalRadius);
}

}  // namespace game
