/*
 * Runs one targeting step per frame for a foot unit. SetTarget stores the target and raises
 * engaged, Update passes it to Engage, and Engage either drops it or aims and calls the subclass's
 * Fire with the result. Subclasses shape the rest through the Idle, Reload, OnTargetDropped and
 * DeathReaction hooks. Once healthController reports death, the reaction runs a single time and
 * the targeting step is skipped.
 */
#include "game/army/InfantryController.h"

#include "game/combat/HealthController.h"
#include "game/flow/AttackingState.h"
#include "platform/runtime/Time.h"
#include "platform/scene/GameObject.h"

namespace game {

using namespace platform;

void InfantryController::Awake() {
    rb = GetComponent<Rigidbody>();
    thisCollider = GetComponent<Collider>();
    if (!healthController) healthController = GetComponent<HealthController>();
}

// A sensor scaled to 10 gives 10 * 0.5 * 1.3 = 6.5, so a target picked up at radius 5 is not
// dropped again at the edge.
void InfantryController::Start() {
    // The reach follows the sensor's size: 1.3 times the radius of a unit sphere scaled by it.
    if (sensorCollider) shootingRange = sensorCollider->transform()->lossyScale().x * 0.5f * 1.3f;
}

void InfantryController::SetTarget(Transform* theTarget) {
    shootingTarget = theTarget;
    engaged = true;
}

void InfantryController::Update() {
    if (healthController && healthController->isDead) {
        if (!triggerDeath) {
            DeathReaction();
            triggerDeath = true;
        }
        return;
    }
    // Sampled before Engage, which may clear engaged: the frame that drops a target does not call
    // Idle, the next one does.
    bool wasEngaged = engaged;
    bool skipReload = false;
    if (engaged) Engage(shootingTarget.get(), skipReload);
    if (!wasEngaged) Idle();
    if (!skipReload) Reload();
}

void InfantryController::Engage(Transform* target, bool& skipReload) {
    if (!target || !target->gameObject()->CompareTag("Enemy")) {
        DropTarget(target, false);
        return;
    }
    if (Vector3::Distance(transform()->position(), target->position()) > shootingRange) {
        DropTarget(target, true);
        skipReload = true;
        return;
    }
    Fire(AimAt(target));
}

void InfantryController::DropTarget(Transform* target, bool outOfRange) {
    if (sensorCollider) sensorCollider->SetEnabled(true);
    // Only the range case may use target here; in the other call it can be null.
    if (outOfRange)
        if (auto* state = target->gameObject()->GetComponent<AttackingState>()) state->CheckTarget(transform());
    engaged = false;
    OnTargetDropped();
}

bool InfantryController::AimAt(Transform* target) {
    Transform* self = transform();
    targetDir = target->position() - self->position() + Vector3(0, 1, 0);
    Quaternion look = Quaternion::LookRotation(targetDir);
    float dt = Time::deltaTime();
    // At 50 frames a second the gun closes 0.02 * 20 = 0.4 of its remaining angle per frame, well
    // ahead of the body.
    if (aimsGun_ && gun) gun->SetRotation(Quaternion::Slerp(gun->rotation(), look, dt * kGunTurnRate));
    self->SetRotation(Quaternion::Slerp(self->rotation(), look, dt * bodyTurnRate_));
    return Quaternion::Angle(self->rotation(), look) < kFacingDegrees;
}

void InfantryController::DeathReaction() { FallDown(true, true); }

void InfantryController::FallDown(bool withSound, bool deadLook) {
    if (rb) rb->isKinematic = true;
    if (thisCollider) thisCollider->SetEnabled(false);
    if (withSound && audioSource1) audioSource1->Play();
    if (deadLook && healthController) healthController->DeadMat();
}

void InfantryController::SetShootingBool(bool value) {
    if (animator) animator->SetBool("isShooting", value);
}

}  // namespace game
