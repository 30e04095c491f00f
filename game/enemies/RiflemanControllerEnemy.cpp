/*
 * Switches an enemy rifleman between walking his road, fighting and being dead, decided anew in
 * each Update. The AttackingState component holds the `engaged` flag and the target; this class
 * reads both and clears the flag when the target is gone. `shootingStarted` records whether the
 * firing pose is on, so that the animator is switched only when a fight begins or ends. The road
 * is fixed in Start, so AttackingState must have its `whichPath` by then.
 */
#include "game/enemies/RiflemanControllerEnemy.h"

#include "game/combat/PlayerBase.h"
#include "platform/math/Quaternion.h"
#include "platform/runtime/Time.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace game {

using namespace platform;

void RiflemanControllerEnemy::Awake() {
    gameManager = scene()->FindObjectOfType<GameManager>();
    base_ = scene()->FindObjectOfType<PlayerBase>();
    if (!thisCollider) thisCollider = GetComponent<Collider>();
    if (!healthController) healthController = GetComponent<HealthControllerEnemy>();
    if (!attackingState) attackingState = GetComponent<AttackingState>();
}

void RiflemanControllerEnemy::Start() {
    SetAnimation("isRunning", true);
    if (attackingState) road_ = attackingState->whichPath;
}

const RoadPoints& RiflemanControllerEnemy::points() const {
    static const RoadPoints none;
    // The result is a reference, so the empty case needs a list that outlives the call, hence the
    // static one.
    return gameManager && road_ >= 0 ? gameManager->CurrentPath(road_) : none;
}

void RiflemanControllerEnemy::Update() {
    if (healthController && healthController->isDead) {
        // The collider, sound and material changes below happen once; later frames stop here and
        // the body stays as it is.
        if (triggerDeath) return;
        if (thisCollider) thisCollider->SetEnabled(false);
        if (audioSource1) audioSource1->Play();
        healthController->DeadMat();
        triggerDeath = true;
        return;
    }
    if (!attackingState || !attackingState->engaged) {
        // Released by the unit he fought (it walked out of reach): he drops the firing pose too,
        // or he would walk on shooting and skip the pose at his next fight.
        if (shootingStarted) Disengage();
        DriveRoad(*transform(), points(), waypointIndex, base_.get(), speed, turnSpeed, kArrivalRadius);
        return;
    }
    Transform* target = attackingState->shootingTarget.get();
    // The tag is checked every frame, so a target that loses "Soldier" ends the fight even though
    // the reference still holds.
    if (target && target->gameObject()->CompareTag("Soldier"))
        Fight(target);
    else
        Disengage();
}

void RiflemanControllerEnemy::Fight(Transform* target) {
    if (!shootingStarted) {
        SetAnimation("isShooting", true);
        SetAnimation("isRunning", false);
        shootingStarted = true;
    }
    float dt = Time::deltaTime();
    Transform* t = transform();
    targetDir = target->position() - t->position() + Vector3(0, 1, 0);
    Quaternion look = Quaternion::LookRotation(targetDir);
    if (gun) gun->SetRotation(Quaternion::Slerp(gun->rotation(), look, dt * kGunTurnRate));
    // The body turns more slowly than the gun, at rate 8 against 20, and it is the body's angle
    // that decides when he may fire.
    t->SetRotation(Quaternion::Slerp(t->rotation(), look, dt * kBodyTurnRate));
    // The reload runs while he is still turning, but only during a fight, and Disengage does not
    // reset it: if a fight ends 1 s after a shot with shootTime 4, about 3 s are left at the start
    // of the next.
    shootDelta -= dt;
    // With shootDelta starting at 0, the first shot waits only until he is within 5 degrees of the
    // target.
    if (Quaternion::Angle(t->rotation(), look) < kFacingDegrees && shootDelta < 0) {
        Shoot();
        shootDelta = shootTime;
    }
}

// His target died or went away: back to the road from the next frame.
void RiflemanControllerEnemy::Disengage() {
    // Update also calls this with `engaged` already false or with no AttackingState at all, hence
    // the check.
    if (attackingState) attackingState->engaged = false;
    SetAnimation("isShooting", false);
    SetAnimation("isRunning", true);
    shootingStarted = false;
}

void RiflemanControllerEnemy::Shoot() {
    // The target is read afresh from AttackingState rather than handed over by Fight, since Shoot
    // is also registered as a method that can be called by name.
    if (bulletManager && attackingState)
        bulletManager->ShootWithTheDamage(attackingState->shootingTarget.get(), gunOutput.get(), damage);
}

void RiflemanControllerEnemy::SetAnimation(const char* parameter, bool value) {
    if (animator) animator->SetBool(parameter, value);
}

void RiflemanControllerEnemy::OnTriggerEnter(Collider& other) {
    RunIntoBase(other, healthController.get(), transform());
}

void RiflemanControllerEnemy::Reflect(TypeBuilder<RiflemanControllerEnemy>& r) {
    using R = RiflemanControllerEnemy;
    // The base and the road number are left out because Awake and Start set them. A collider,
    // health controller or attacking state set by content is kept; Awake looks on the object only
    // for those left empty.
    r.Field("waypointIndex", &R::waypointIndex)
        .Field("shootDelta", &R::shootDelta)
        .Field("shootTime", &R::shootTime)
        .Field("damage", &R::damage)
        .Field("shootingStarted", &R::shootingStarted)
        .Field("triggerDeath", &R::triggerDeath)
        .Field("gunOutput", &R::gunOutput)
        .Field("gun", &R::gun)
        .Field("targetDir", &R::targetDir)
        .Field("thisCollider", &R::thisCollider)
        .Field("bulletManager", &R::bulletManager)
        .Field("animator", &R::animator)
        .Field("healthController", &R::healthController)
        .Field("audioSource1", &R::audioSource1)
        .Field("gameManager", &R::gameManager)
        .Field("speed", &R::speed)
        .Field("turnSpeed", &R::turnSpeed)
        .Field("attackingState", &R::attackingState)
        .Required()
        .Method("Shoot", &R::Shoot);
}

}  // namespace game
