/*
 * Aims at the engaged target, keeps flame and sound in step with that state, and switches on the
 * damager at intervals. A target arrives through SetTarget, and Update does the rest each frame
 * while the main game runs.
 */
#include "game/army/FlameThrower.h"

#include "game/army/StayTarget.h"
#include "game/flow/GameManager.h"
#include "platform/math/Quaternion.h"
#include "platform/runtime/Time.h"
#include "platform/scene/Scene.h"

namespace game {

using namespace platform;

void FlameThrower::Awake() { gameManager = scene()->FindObjectOfType<GameManager>(); }

void FlameThrower::SetTarget(Transform* enemy) {
    shootingTarget = enemy;
    engaged = true;
}

void FlameThrower::Update() {
    if (!gameManager || !gameManager->mainGameIsRunning) return;
    float dt = Time::deltaTime();
    // flameisOn remembers what was last started, so effects are stopped or played once per change,
    // not every frame.
    if (!engaged) {
        if (flameisOn) {
            flameisOn = false;
            if (flameParticle) flameParticle->Stop();
            if (audioSource1) audioSource1->Stop();
        }
        // Eases the gun back to its rest pose by a share of the remaining angle each frame.
        if (gun) gun->SetLocalRotation(Quaternion::Slerp(gun->localRotation(), Quaternion::identity(), dt * kRestRate));
        return;
    }
    // Until aiming succeeds, neither the flame nor the damage timer advances.
    if (!AimAtStayTarget(*this, dt)) return;
    if (!flameisOn) {
        flameisOn = true;
        if (flameParticle) flameParticle->Play();
        if (audioSource1) audioSource1->Play();
    }
    shootDelta -= dt;
    if (shootDelta < 0) {
        // With a shootTime of 0.5, the damager is activated about twice a second.
        shootDelta = shootTime;
        if (damager) damager->SetActive(true);
    }
}

void FlameThrower::Reflect(TypeBuilder<FlameThrower>& r) {
    r.Field("shootDelta", &FlameThrower::shootDelta)
        .Field("shootTime", &FlameThrower::shootTime)
        .Field("engaged", &FlameThrower::engaged)
        .Field("flameisOn", &FlameThrower::flameisOn)
        .Field("hasTarget", &FlameThrower::hasTarget)
        .Field("targetDir", &FlameThrower::targetDir)
        .Field("damager", &FlameThrower::damager)
        .Field("gun", &FlameThrower::gun)
        .Field("flameParticle", &FlameThrower::flameParticle)
        .Field("audioSource1", &FlameThrower::audioSource1)
        .Field("gameManager", &FlameThrower::gameManager)
        .Field("shootingTarget", &FlameThrower::shootingTarget)
        .Method("SetTarget", &FlameThrower::SetTarget);
}

}  // namespace game
