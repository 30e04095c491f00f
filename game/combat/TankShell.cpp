/*
 * Flies the shell one physics step at a time until the flight helper reports a hit, then sets off
 * one explosion, hides the model and switches the object off after the linger. Switching the
 * object on again clears `hitted`, which readies it for the next shot.
 */
#include "game/combat/TankShell.h"

#include "game/combat/BulletFlight.h"
#include "game/combat/Enabler.h"
#include "platform/content/Reflection.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace game {

using namespace platform;

void TankShell::FixedUpdate() {
    // While the shell lingers this keeps it still; without it `Impact` could run again on each
    // step.
    if (hitted) return;
    if (FlyAndLookAhead(*transform(), bulletspeed, rayDis, layerMask, hit)) Impact();
}

void TankShell::Impact() {
    // Exactly 25 counts as far, and so does a shell with no `player`.
    bool near = player && Vector3::Distance(transform()->position(), player->position()) < kNearDistance;
    Enabler* explosions = near ? nearExplosions.get() : farExplosions.get();
    if (explosions) explosions->EnableObject(transform());
    if (rocketModel) rocketModel->SetActive(false);
    Invoke("DisableIt", kLingerSeconds);
    hitted = true;
    if (itHasSFX && audioSource) audioSource->Play();
}

void TankShell::DisableIt() {
    // The model comes back before the object goes off, since `OnEnable` resets only `hitted`.
    if (rocketModel) rocketModel->SetActive(true);
    gameObject()->SetActive(false);
}

void TankShell::Reflect(TypeBuilder<TankShell>& r) {
    r.Field("bulletspeed", &TankShell::bulletspeed)
        .Field("rayDis", &TankShell::rayDis)
        .Field("damage", &TankShell::damage)
        .Field("player", &TankShell::player)
        .Field("rocketModel", &TankShell::rocketModel)
        .Field("nearExplosions", &TankShell::nearExplosions)
        .Field("farExplosions", &TankShell::farExplosions)
        .Field("layerMask", &TankShell::layerMask)
        .Field("hitted", &TankShell::hitted)
        .Field("itHasSFX", &TankShell::itHasSFX)
        .Field("audioSource", &TankShell::audioSource)
        .Method("DisableIt", &TankShell::DisableIt);
}

}  // namespace game
