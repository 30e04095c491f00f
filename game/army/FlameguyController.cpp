/*
 * Keeps the flame and the shooting animation on from the first frame the trooper faces its target
 * until a frame that begins without one, and switches the damager on each time the shootTime
 * countdown runs out.
 */
#include "game/army/FlameguyController.h"

#include "platform/runtime/Time.h"

namespace game {

using namespace platform;

void FlameguyController::Fire(bool facing) {
    if (!facing) return;
    if (!flameIsOn) {
        flameIsOn = true;
        if (flameParticle) flameParticle->Play();
        SetShootingBool(true);
    }
    // The count runs on facing frames alone, because the early return above skips it while the
    // body is still turning.
    shootDelta -= Time::deltaTime();
    if (shootDelta >= 0) return;
    shootDelta = shootTime;
    if (damager) damager->SetActive(true);
}

void FlameguyController::Idle() {
    if (!flameIsOn) return;
    flameIsOn = false;
    if (flameParticle) flameParticle->Stop();
    SetShootingBool(false);
}

void FlameguyController::DeathReaction() {
    FallDown(false, true);
    if (flameParticle) flameParticle->Stop();
}

void FlameguyController::Reflect(TypeBuilder<FlameguyController>& r) {
    ReflectCommon(r, false);
    r.Field("flameIsOn", &FlameguyController::flameIsOn)
        .Field("damager", &FlameguyController::damager)
        .Field("flameParticle", &FlameguyController::flameParticle);
}

}  // namespace game
