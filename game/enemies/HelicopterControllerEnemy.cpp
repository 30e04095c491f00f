/*
 * Runs an enemy helicopter from a handful of flags that Update checks each frame. SetTarget raises
 * `takeOff`, Update answers by starting the TakeOff coroutine, and that sets `onAir` when the
 * climb ends, which lets Fight approach or shoot. Death cuts this short: coroutines stop, Explode
 * runs once, and Fall then runs each frame until a ray finds the ground. Losing the target
 * switches the sensor back on, so that a new one can be reported.
 */
#include "game/enemies/HelicopterControllerEnemy.h"

#include "platform/math/Mathf.h"
#include "platform/physics/ForceMode.h"
#include "platform/physics/Physics.h"
#include "platform/runtime/Time.h"

namespace game {

using namespace platform;

void HelicopterControllerEnemy::Start() {
    // The sensor is a unit sphere scaled up; firing starts a little outside the radius it sees.
    if (sensorCollider) shootingDis = sensorCollider->transform()->lossyScale().x * 0.5f * 1.1f;
}

void HelicopterControllerEnemy::Update() {
    if (isGrounded) return;
    if (isExploded) {
        Fall();
        return;
    }
    // A helicopter without a health controller counts as alive and is never shot down here.
    if (!healthController || !healthController->isDead) {
        if (onAir && targetIsNear) Fight();
        // TakeOff lowers the flag at its start, so one request gives one climb.
        if (!onAir && takeOff) StartCoroutine(TakeOff());
        return;
    }
    if (triggerDeath) return;
    triggerDeath = true;
    // Ends an unfinished take-off, which would otherwise go on lifting the wreck.
    StopAllCoroutines();
    Explode();
}

void HelicopterControllerEnemy::Fall() {
    float dt = Time::deltaTime();
    // A paused game has frames too; the push must not pile up while nothing moves.
    if (rb && dt > 0) rb->AddForce(transform()->forward() * forwardForce, ForceMode::Force);
    RaycastHit hit;
    Vector3 origin = transform()->position() + Vector3(0, kGroundRayLift, 0);
    // The ray starts 3 units above the helicopter, so with `fallingDis` at 5 the ground counts as
    // reached when it is within 2 units below.
    if (!Physics::Raycast(origin, Vector3::down(), fallingDis, groundMask, hit)) return;
    if (rb) rb->isKinematic = true;
    isGrounded = true;
    if (groundExplosion) groundExplosion->SetActive(true);
    // The method is named by a string, so renaming it means changing this text too.
    Invoke("DisableParticles", 3);
}

void HelicopterControllerEnemy::Fight() {
    Transform* target = shootingTarget.get();
    // The tag is checked every frame because a unit can stop being a target while its transform
    // still exists.
    if (!target || !target->gameObject()->CompareTag("Soldier")) {
        if (sensorCollider) sensorCollider->SetEnabled(true);
        targetIsNear = false;
        return;
    }
    Transform* t = transform();
    if (Vector3::Distance(t->position(), target->position()) >= shootingDis) {
        MoveToTarget();
        return;
    }
    float dt = Time::deltaTime();
    targetDir = target->position() - t->position();
    t->SetRotation(Quaternion::Slerp(t->rotation(), Quaternion::LookRotation(targetDir), dt * 10));
    // The countdown runs only while in range. It starts at zero by default, so the first shot
    // comes on the first such frame in which time passes, and later ones at least `shootTime`
    // apart.
    shootDelta -= dt;
    if (shootDelta < 0) {
        shootDelta = shootTime;
        Shoot();
    }
}

void HelicopterControllerEnemy::SetTarget(Transform* enemy) {
    shootingTarget = enemy;
    targetIsNear = true;
    if (!onAir) takeOff = true;
}

// Alternates between the two muzzle effects, beginning with the second when `rightGun` has its
// default. It plays effects and sound only and deals no damage itself.
void HelicopterControllerEnemy::Shoot() {
    if (rightGun) {
        if (shootParticle1) shootParticle1->Play();
        rightGun = false;
    } else {
        if (shootParticle2) shootParticle2->Play();
        rightGun = true;
    }
    if (sensorAudioSource) sensorAudioSource->Play();
}

void HelicopterControllerEnemy::MoveToTarget() {
    Transform* t = transform();
    Vector3 p = t->position();
    forwardDir = p + t->forward() * 10;
    // The nose may be pitched down at the target; holding the height keeps the flight level all
    // the same. With `chopperMoveSpeed` 0.5 and a frame of 0.02 s, the step is 1% of the way to a
    // point 10 units ahead, 0.1 units.
    forwardDir.y = p.y;
    t->SetPosition(Vector3::Lerp(p, forwardDir, Time::deltaTime() * chopperMoveSpeed));
    if (!shootingTarget) return;
    targetLook = Quaternion::LookRotation((shootingTarget->position() - t->position()).normalized());
    t->SetRotation(Quaternion::Slerp(t->rotation(), targetLook, Time::fixedDeltaTime() * chopperTurnSense));
}

Coroutine HelicopterControllerEnemy::TakeOff() {
    takeOff = false;
    // Spinning up from rest to 1200 at 400 per second takes three seconds. `addingSpeedAmount`
    // must be above zero for the loop to end.
    while (currentRotorSpeed < maxRotorSpeed) {
        float dt = Time::deltaTime();
        currentRotorSpeed += dt * addingSpeedAmount;
        if (rotor) rotor->Rotate(Vector3(0, dt * currentRotorSpeed, 0));
        co_await NextFrame();
    }
    if (rotorRotator) rotorRotator->stopRotating = false;
    Transform* t = transform();
    Vector3 goal = t->position() + Vector3(0, climbHeight, 0);
    // Each step covers a share of what is left, so the goal is approached ever more slowly;
    // stopping within 2 units ends the climb. A climb of 70 ends a little above 68. `landingSpeed`
    // must be above zero, or `onAir` is never set.
    while (Vector3::Distance(t->position(), goal) > 2) {
        t->SetPosition(Vector3::Lerp(t->position(), goal, Time::deltaTime() * landingSpeed));
        co_await NextFrame();
    }
    onAir = true;
}

void HelicopterControllerEnemy::Explode() {
    isExploded = true;
    if (rb) rb->isKinematic = false;
    if (rotorRotator) rotorRotator->stopRotating = true;
    if (explosionParticle) explosionParticle->SetActive(true);
    SetLook(renderers, burnedMat);
    for (auto& part : partsRb) {
        if (!part) continue;
        // The offset is not normalised, so parts further out are thrown harder: at
        // `explosionForce` 100, a part 2 units from the centre gets an impulse of 200.
        dir = part->transform()->position() - transform()->position();
        // Must come before the push, since a kinematic body does not respond to forces.
        part->isKinematic = false;
        part->AddForce(dir * explosionForce, ForceMode::Impulse);
    }
}

// Runs three seconds after landing; the ground explosion object is left active.
void HelicopterControllerEnemy::DisableParticles() {
    if (explosionParticle) explosionParticle->SetActive(false);
}

void HelicopterControllerEnemy::Reflect(TypeBuilder<HelicopterControllerEnemy>& r) {
    using H = HelicopterControllerEnemy;
    r.Field("shootTime", &H::shootTime)
        .Field("forwardForce", &H::forwardForce)
        .Field("shootingDis", &H::shootingDis)
        .Field("fallingDis", &H::fallingDis)
        .Field("shootDelta", &H::shootDelta)
        .Field("isExploded", &H::isExploded)
        .Field("isGrounded", &H::isGrounded)
        .Field("triggerDeath", &H::triggerDeath)
        .Field("onAir", &H::onAir)
        .Field("targetIsNear", &H::targetIsNear)
        .Field("takeOff", &H::takeOff)
        .Field("targetDir", &H::targetDir)
        .Field("rb", &H::rb)
        .Field("rotorRotator", &H::rotorRotator)
        .Field("explosionParticle", &H::explosionParticle)
        .Field("groundExplosion", &H::groundExplosion)
        .Field("renderers", &H::renderers)
        .Field("burnedMat", &H::burnedMat)
        .Field("healthController", &H::healthController)
        .Field("groundMask", &H::groundMask)
        .Field("sensorCollider", &H::sensorCollider)
        .Field("currentRotorSpeed", &H::currentRotorSpeed)
        .Field("maxRotorSpeed", &H::maxRotorSpeed)
        .Field("addingSpeedAmount", &H::addingSpeedAmount)
        .Field("landingSpeed", &H::landingSpeed)
        .Field("rotor", &H::rotor)
        .Field("chopperMoveSpeed", &H::chopperMoveSpeed)
        .Field("chopperTurnSense", &H::chopperTurnSense)
        .Field("targetLook", &H::targetLook)
        .Field("forwardDir", &H::forwardDir)
        .Field("shootingTarget", &H::shootingTarget)
        .Field("partsRb", &H::partsRb)
        .Field("explosionForce", &H::explosionForce)
        .Field("dir", &H::dir)
        .Field("shootParticle1", &H::shootParticle1)
        .Field("shootParticle2", &H::shootParticle2)
        .Field("sensorAudioSource", &H::sensorAudioSource)
        .Field("rightGun", &H::rightGun)
        .Field("climbHeight", &H::climbHeight)
        .Method("SetTarget", &H::SetTarget)
        .Method("Shoot", &H::Shoot)
        .Method("MoveToTarget", &H::MoveToTarget)
        .Method("Explode", &H::Explode)
        .Method("DisableParticles", &H::DisableParticles);
}

}  // namespace game
