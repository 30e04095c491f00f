/*
 * Supplies the steps from which a road vehicle's frame is built: DeathStep for a dead one,
 * LiveTarget and AimGun for a fight, Drive for the road. Awake and Start fill in the manager, base
 * and road number that Drive works from.
 */
#include "game/enemies/RoadVehicle.h"

#include "game/combat/HealthControllerEnemy.h"
#include "game/combat/PlayerBase.h"
#include "game/enemies/WreckSequence.h"
#include "game/flow/AttackingState.h"
#include "game/flow/GameManager.h"
#include "platform/math/Quaternion.h"
#include "platform/runtime/Time.h"
#include "platform/scene/Scene.h"

namespace game {

using namespace platform;

void RoadVehicle::Awake() {
    if (!rb) rb = GetComponent<Rigidbody>();
    if (!healthController) healthController = GetComponent<HealthControllerEnemy>();
    if (!attackingState) attackingState = GetComponent<AttackingState>();
    gameManager = scene()->FindObjectOfType<GameManager>();
    base_ = scene()->FindObjectOfType<PlayerBase>();
}

void RoadVehicle::Start() {
    if (attackingState) road_ = attackingState->whichPath;
}

const RoadVehicle::Points& RoadVehicle::points() const {
    // Static because a reference is returned. With no manager or road number the list is empty,
    // and Drive then makes for the base.
    static const Points none;
    return gameManager && road_ >= 0 ? gameManager->CurrentPath(road_) : none;
}

bool RoadVehicle::DeathStep(bool detachSoldier) {
    if (!healthController || !healthController->isDead) return false;
    // Later frames still report true, so the caller can keep holding the vehicle back while Die is
    // started only once.
    if (triggerDeath) return true;
    if (thisCollider) thisCollider->isTrigger = false;
    StartCoroutine(Die(*this));
    if (detachSoldier && soldier) soldier->SetParent(nullptr);
    triggerDeath = true;
    return true;
}

void RoadVehicle::Drive(float arrivalRadius) {
    DriveRoad(*transform(), points(), waypointIndex, base_.get(), speed, turnSpeed, arrivalRadius);
}

// The caller must already know that attackingState is set.
Transform* RoadVehicle::LiveTarget() {
    Transform* target = attackingState->shootingTarget.get();
    if (target && target->gameObject()->CompareTag("Soldier")) return target;
    attackingState->engaged = false;
    return nullptr;
}

Quaternion RoadVehicle::AimGun(Transform* gun, Transform* target, float rate, Vector3& targetDir) {
    targetDir = target->position() - transform()->position() + Vector3(0, 1, 0);
    Quaternion look = Quaternion::LookRotation(targetDir);
    // Each frame closes a share of the remaining angle: at rate 20 and a 0.02 second frame, 0.4 of
    // it. The returned rotation is the full aim, not where the gun has got to.
    if (gun) gun->SetRotation(Quaternion::Slerp(gun->rotation(), look, Time::deltaTime() * rate));
    return look;
}

void RoadVehicle::OnTriggerEnter(Collider& other) { RunIntoBase(other, healthController.get(), transform()); }

}  // namespace game
