/*
 * Runs the gunner as a small loop between watching and holding one locked target. The sensor calls
 * SetTarget, which sets soldierIsNear; from then on Update aims and fires while the target is in
 * reach. When the target is gone, Update enables the sensor's collider again and clears the flag,
 * which hands control back to the sensor. Death, or a game that is not running, stops all of this.
 */
#include "game/enemies/TowermanControllerEnemy.h"

#include "platform/math/Quaternion.h"
#include "platform/runtime/Time.h"
#include "platform/scene/Scene.h"

namespace game {

using namespace platform;

void TowermanControllerEnemy::Awake() {
    gameManager = scene()->FindObjectOfType<GameManager>();
    if (!healthController) healthController = GetComponent<HealthControllerEnemy>();
}

void TowermanControllerEnemy::Update() {
    // The laser goes off once, in the first frame of death; triggerDeath makes later frames leave
    // at once.
    if (healthController && healthController->isDead) {
        if (triggerDeath) return;
        triggerDeath = true;
        if (laser) laser->SetActive(false);
        return;
    }
    if (!gameManager || !gameManager->mainGameIsRunning || !soldierIsNear) return;
    Transform* target = shootingTarget.get();
    // A target that lost its Soldier tag counts as gone, even if its object still exists.
    if (target && target->gameObject()->CompareTag("Soldier")) {
        // A target out of reach stays locked; he waits for it to come back.
        if (Vector3::Distance(transform()->position(), target->position()) < shootingDistance) Aim(target);
        return;
    }
    // The locked unit died or went away: watch for the next one.
    if (sensorCollider) sensorCollider->SetEnabled(true);
    soldierIsNear = false;
}

void TowermanControllerEnemy::Aim(Transform* target) {
    float dt = Time::deltaTime();
    targetDir = target->position() - transform()->position();
    // The turn eases out: a frame of 0.02 s covers 0.02 * 10, a fifth of the angle still left.
    if (spine)
        spine->SetRotation(
            Quaternion::Slerp(spine->rotation(), Quaternion::LookRotation(targetDir), dt * kSpineTurnRate));
    // This clock runs only while a target is in reach, so it pauses when the target steps out and
    // goes on from the same value. It starts at 0, so the first shot comes with the first aimed
    // frame.
    shootDelta -= dt;
    if (shootDelta < 0) {
        shootDelta = shootTime;
        Shoot();
    }
}

void TowermanControllerEnemy::SetTarget(Transform* enemy) {
    shootingTarget = enemy;
    soldierIsNear = true;
}

// Gives a default Vector3 when nothing is locked, so callers can't tell that case from the
// position alone.
Vector3 TowermanControllerEnemy::TargetPos() const { return shootingTarget ? shootingTarget->position() : Vector3(); }

void TowermanControllerEnemy::Shoot() {
    if (sensorAudioSource) sensorAudioSource->Play();
    if (shootParticle) shootParticle->Play();
}

void TowermanControllerEnemy::Reflect(TypeBuilder<TowermanControllerEnemy>& r) {
    using T = TowermanControllerEnemy;
    r.Field("shootingDistance", &T::shootingDistance)
        .Field("shootDelta", &T::shootDelta)
        .Field("shootTime", &T::shootTime)
        .Field("soldierIsNear", &T::soldierIsNear)
        .Field("triggerDeath", &T::triggerDeath)
        .Field("spine", &T::spine)
        .Field("shootingTarget", &T::shootingTarget)
        .Field("targetDir", &T::targetDir)
        .Field("sensorCollider", &T::sensorCollider)
        .Field("healthController", &T::healthController)
        .Field("gameManager", &T::gameManager)
        .Field("laser", &T::laser)
        .Field("sensorAudioSource", &T::sensorAudioSource)
        .Field("shootParticle", &T::shootParticle)
        .Method("SetTarget", &T::SetTarget)
        .Method("Shoot", &T::Shoot);
}

}  // namespace game
