/*
 * Builds on the rocket trooper: its shot adds a particle effect, and its death is a fall followed
 * by the wreck coroutine.
 */
#include "game/army/AntitankController.h"

#include "game/combat/HealthController.h"
#include "game/enemies/WreckSequence.h"

namespace game {

using namespace platform;

void AntitankController::Shoot() {
    RocketmanController::Shoot();
    // The effect is optional; a unit without one still fires.
    if (shootParticle) shootParticle->Play();
}

void AntitankController::DeathReaction() {
    FallDown(true, false);
    // Die runs as a coroutine on this component, so the wreck plays out over later frames.
    StartCoroutine(Die(*this));
}

void AntitankController::Reflect(TypeBuilder<AntitankController>& r) {
    ReflectCommon(r, true);
    r.Field("readyToShoot", &AntitankController::readyToShoot)
        .Field("thisRenderer", &AntitankController::thisRenderer)
        .Field("burnedMat", &AntitankController::burnedMat)
        .Field("fireParticle", &AntitankController::fireParticle)
        .Field("explosionParticle", &AntitankController::explosionParticle)
        .Field("force", &AntitankController::force)
        .Field("torqueForce", &AntitankController::torqueForce)
        .Field("disappearHeight", &AntitankController::disappearHeight)
        .Method("Shoot", &AntitankController::Shoot);
}

}  // namespace game
