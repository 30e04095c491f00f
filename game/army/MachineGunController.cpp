/*
 * Drives a fixed gun from the fields its sensor sets. In each frame of the running level it either
 * eases the gun back to rest or aims through AimAtStayTarget and counts down to the next Shoot.
 * When the target is null or no longer tagged as an enemy, that helper clears engaged and
 * hasTarget, which lets the sensor hand over another one.
 */
#include "game/army/MachineGunController.h"

#include "game/army/StayTarget.h"
#include "game/flow/GameManager.h"
#include "platform/math/Quaternion.h"
#include "platform/runtime/Time.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace game {

using namespace platform;

void MachineGunController::Awake() { gameManager = scene()->FindObjectOfType<GameManager>(); }

void MachineGunController::SetTarget(Transform* enemy) {
    shootingTarget = enemy;
    engaged = true;
}

void MachineGunController::Update() {
    if (!gameManager || !gameManager->mainGameIsRunning) return;
    float dt = Time::deltaTime();
    if (!engaged) {
        // Rest is the identity in local space, so the gun returns to its pose relative to its
        // parent, whichever way the emplacement stands.
        if (gun) gun->SetLocalRotation(Quaternion::Slerp(gun->localRotation(), Quaternion::identity(), dt * kRestRate));
        return;
    }
    if (!AimAtStayTarget(*this, dt)) return;
    shootDelta -= dt;
    if (shootDelta < 0) {
        // The overshoot is dropped, so the interval rounds up to whole frames: with 0.15 s and
        // frames of 0.02 s the count passes zero on the eighth frame, after 0.16 s.
        shootDelta = shootTime;
        Shoot();
    }
}

void MachineGunController::Shoot() {
    if (bulletManager) bulletManager->ShootWithTheDamage(shootingTarget.get(), gunOutput.get(), damage);
    if (audioSource1) audioSource1->Play();
}

void MachineGunController::Reflect(TypeBuilder<MachineGunController>& r) {
    r.Field("shootDelta", &MachineGunController::shootDelta)
        .Field("shootTime", &MachineGunController::shootTime)
        .Field("engaged", &MachineGunController::engaged)
        .Field("targetDir", &MachineGunController::targetDir)
        .Field("gunOutput", &MachineGunController::gunOutput)
        .Field("gun", &MachineGunController::gun)
        .Field("audioSource1", &MachineGunController::audioSource1)
        .Field("gameManager", &MachineGunController::gameManager)
        .Field("shootingTarget", &MachineGunController::shootingTarget)
        .Field("hasTarget", &MachineGunController::hasTarget)
        .Field("bulletManager", &MachineGunController::bulletManager)
        .Field("damage", &MachineGunController::damage)
        .Method("SetTarget", &MachineGunController::SetTarget)
        .Method("Shoot", &MachineGunController::Shoot);
}

}  // namespace game
