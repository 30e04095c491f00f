/*
 * Runs an enemy jeep as a small state machine inside FixedUpdate: dead, roaming or hunting.
 * SetTarget starts a hunt by storing the prey and raising `engaged`; the hunt ends when the prey
 * is gone, loses its "Soldier" tag or gets too far away, and each of these endings also switches
 * the sensor collider back on so that a new prey can be found. Roaming and hunting both move
 * through Drive, with the heading bent by the inherited prop-avoidance state. Death overrides
 * everything and hands the jeep to the Die coroutine once.
 */
#include "game/enemies/HummerControllerEnemy.h"

#include <algorithm>

#include "game/enemies/AvoidProps.h"
#include "game/enemies/FlagController.h"
#include "game/enemies/WreckSequence.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Random.h"
#include "platform/physics/ForceMode.h"
#include "platform/physics/Physics.h"
#include "platform/runtime/Time.h"
#include "platform/scene/Scene.h"

namespace game {

using namespace platform;

void HummerControllerEnemy::Awake() {
    if (!rb) rb = GetComponent<Rigidbody>();
    if (!healthController) healthController = GetComponent<HealthControllerEnemy>();
    gameManager = scene()->FindObjectOfType<GameManager>();
    // A template shared by every level cannot name a level's ground, so a jeep that brings no
    // roaming points of its own roams between the flags of the level it enters; the flags the
    // base has claimed ("Unreachable") are left out, so it does not roam into the base.
    if (points.empty())
        for (FlagController* flag : scene()->FindObjectsOfType<FlagController>())
            if (flag->gameObject()->CompareTag("Reachable")) points.emplace_back(flag->transform());
    // Roam checks its index against this count, taken once here, so points added to the list later
    // are not visited. Start relies on it too and must run after Awake.
    totalPoints = static_cast<int>(points.size());
}

void HummerControllerEnemy::Start() { currentPoint = totalPoints > 0 ? Random::Range(0, totalPoints) : 0; }

void HummerControllerEnemy::FixedUpdate() {
    if (healthController && healthController->isDead) {
        if (triggerDeath) return;
        // Latched before the coroutine starts, since this branch is reached again on every later
        // physics step and must not start Die twice.
        triggerDeath = true;
        if (thisCollider) thisCollider->isTrigger = false;
        StartCoroutine(Die());
        return;
    }
    if (!engaged) {
        Roam();
        return;
    }
    Transform* target = shootingTarget.get();
    if (target && target->gameObject()->CompareTag("Soldier")) {
        Hunt(target);
        return;
    }
    // The prey is gone or no longer tagged as a soldier. The jeep does not move in this step and
    // roams from the next one.
    if (sensorCollider) sensorCollider->SetEnabled(true);
    engaged = false;
}

void HummerControllerEnemy::Roam() {
    // Without roaming points the jeep waits where it stands for a unit to come near.
    if (totalPoints <= 0 || currentPoint < 0 || currentPoint >= totalPoints) return;
    Transform* point = points[static_cast<size_t>(currentPoint)].get();
    // The approach stops short at `stoppingDistance`; a point is reached once the jeep is that
    // close, or it would wait forever in front of a point it may not drive nearer to.
    float arrival = std::max(kRoamArrival, stoppingDistance);
    if (point && Vector3::Distance(transform()->position(), point->position()) < arrival) {
        int r = Random::Range(0, totalPoints);
        // Avoids picking the point just reached by taking the one after it, wrapping at the end:
        // with 4 points, drawing 3 while at 3 gives 0. With a single point the result is that same
        // point again.
        if (r == currentPoint) r = r + 1 == totalPoints ? 0 : r + 1;
        currentPoint = r;
        point = points[static_cast<size_t>(currentPoint)].get();
    }
    if (point) MoveTowardsTarget(point);
}

void HummerControllerEnemy::Hunt(Transform* target) {
    // The distance picks the behaviour: below 30 the jeep circles and fires, from 30 it closes in
    // and fires, from 45 it closes in while the gun eases back to its rest pose, and from 60 it
    // gives up. At 50, for example, it drives but does not shoot.
    float d = Vector3::Distance(transform()->position(), target->position());
    if (d < kCircleDistance) {
        MoveAroundTarget();
        AimAndFire(target);
    } else if (d < kFireDistance) {
        MoveTowardsTarget(target);
        AimAndFire(target);
    } else if (d < kReleaseDistance) {
        if (gun)
            gun->SetLocalRotation(
                Quaternion::Slerp(gun->localRotation(), Quaternion::identity(), Time::deltaTime() * kGunRestRate));
        MoveTowardsTarget(target);
    } else {
        engaged = false;
        if (sensorCollider) sensorCollider->SetEnabled(true);
    }
}

void HummerControllerEnemy::AimAndFire(Transform* target) {
    float dt = Time::deltaTime();
    targetDir = target->position() - transform()->position() + Vector3(0, 1, 0);
    if (gun)
        gun->SetRotation(Quaternion::Slerp(gun->rotation(), Quaternion::LookRotation(targetDir), dt * kGunTurnRate));
    if (!gunOutput) return;
    Vector3 origin = gunOutput->position();
    // The ray runs from the muzzle to a point one unit above the target's origin, whatever way the
    // gun is facing, so firing does not wait for the gun to finish turning.
    Vector3 aim = target->position() + Vector3(0, 1, 0) - origin;
    RaycastHit hit;
    if (!Physics::Raycast(origin, aim.normalized(), kLineOfFire, layerMask, hit)) return;
    // A collider tagged "Soldier" counts as a clear line even if it belongs to another unit than
    // the target.
    if (!hit.collider || !hit.collider->CompareTag("Soldier")) return;
    // The reload runs only while the line is clear. Starting from 0, the first clear step fires at
    // once; after that a shootTime of 0.3 takes about fifteen clear steps of 0.02 s.
    shootDelta -= dt;
    if (shootDelta < 0) {
        shootDelta = shootTime;
        Shoot();
    }
}

void HummerControllerEnemy::SetTarget(Transform* enemy) {
    // A null target is tolerated: the next physics step finds nothing to hunt, switches the sensor
    // on and drops `engaged`.
    shootingTarget = enemy;
    engaged = true;
}

void HummerControllerEnemy::Shoot() {
    if (bulletManager) bulletManager->ShootWithTheDamage(shootingTarget.get(), gunOutput.get(), damage);
    if (sensorAudioSource) sensorAudioSource->Play();
}

void HummerControllerEnemy::MoveTowardsTarget(Transform* theTarget) {
    if (!theTarget) return;
    Transform* t = transform();
    // Returning before AvoidProps also freezes the steering offset while the jeep stands.
    if (Vector3::Distance(t->position(), theTarget->position()) < stoppingDistance) return;
    AvoidProps();
    Drive(SteeredHeading(t->position(), theTarget->position(), currentAddingAngle));
}

void HummerControllerEnemy::MoveAroundTarget() {
    AvoidProps();
    Transform* t = transform();
    // The target's position plays no part here: the jeep keeps its own heading, bent only by
    // props. The circling comes from Hunt, which turns it back towards the target once it has
    // driven out to 30 units.
    Drive(Quaternion::LookRotation(t->forward()) * Quaternion::AngleAxis(currentAddingAngle, Vector3::up()));
}

void HummerControllerEnemy::Drive(const Quaternion& heading) {
    Transform* t = transform();
    t->SetRotation(Quaternion::Slerp(t->rotation(), heading, turnSpeed * Time::deltaTime()));
    // `speed` is a distance per physics step, not per second: 0.2 at 50 steps a second makes 10
    // units a second. Changing the step rate changes how fast the jeep drives.
    StepForward(t, rb.get(), speed);
}

// The member hides the free function of the same name, so the call needs the namespace; `*this`
// passes as the PropAvoidance base.
void HummerControllerEnemy::AvoidProps() { game::AvoidProps(*this); }

Coroutine HummerControllerEnemy::Die() {
    if (explosionParticle) explosionParticle->SetActive(true);
    Vector3 axis;
    if (Transform* attacker = healthController ? healthController->attacker.get() : nullptr) {
        Vector3 d = attacker->position() - transform()->position();
        if (d.magnitude() > 1e-5f) axis = d.normalized();
    }
    if (rb) {
        // A kinematic body ignores forces, so this must come before the upward kick and the spin
        // about the line to the attacker.
        rb->isKinematic = false;
        rb->AddForce(Vector3(0, force, 0), ForceMode::Impulse);
        rb->AddTorque(axis * torqueForce, ForceMode::Impulse);
    }
    gameObject()->SetTag("Untagged");
    for (auto& wheel : wheelRotators)
        if (wheel) platform::Destroy(wheel.get());
    StopWheels(*gameObject());
    // Counted from death, the burned look comes at 0.1 s, the fire at 0.6 s, and the body is
    // frozen at 4.6 s.
    co_await WaitSeconds(0.1f);
    SetLook(thisRenderer, burnedMat);
    co_await WaitSeconds(0.5f);
    if (fireParticle) fireParticle->SetActive(true);
    co_await WaitSeconds(4);
    // The wreck stays where it came to rest, for the rest of the battle.
    if (rb) rb->isKinematic = true;
}

void HummerControllerEnemy::Reflect(TypeBuilder<HummerControllerEnemy>& r) {
    using H = HummerControllerEnemy;
    // `speed` and `turnSpeed` default to 0, so a jeep whose content leaves them unset neither
    // moves nor turns. Content values for `totalPoints`, `currentPoint` and `gameManager` are
    // overwritten by Awake and Start.
    r.Field("force", &H::force)
        .Field("torqueForce", &H::torqueForce)
        .Field("stoppingDistance", &H::stoppingDistance)
        .Field("damage", &H::damage)
        .Field("speed", &H::speed)
        .Field("turnSpeed", &H::turnSpeed)
        .Field("shootDelta", &H::shootDelta)
        .Field("shootTime", &H::shootTime)
        .Field("engaged", &H::engaged)
        .Field("triggerDeath", &H::triggerDeath)
        .Field("gunOutput", &H::gunOutput)
        .Field("gun", &H::gun)
        .Field("shootingTarget", &H::shootingTarget)
        .Field("fireParticle", &H::fireParticle)
        .Field("explosionParticle", &H::explosionParticle)
        .Field("rb", &H::rb)
        .Field("targetDir", &H::targetDir)
        .Field("bulletManager", &H::bulletManager)
        .Field("healthController", &H::healthController)
        .Field("thisRenderer", &H::thisRenderer)
        .Field("burnedMat", &H::burnedMat)
        .Field("sensorCollider", &H::sensorCollider)
        .Field("thisCollider", &H::thisCollider)
        .Field("layerMask", &H::layerMask)
        .Field("gameManager", &H::gameManager)
        .Field("points", &H::points)
        .Field("currentPoint", &H::currentPoint)
        .Field("totalPoints", &H::totalPoints);
    ReflectPropAvoidance(r);
    r.Field("sensorAudioSource", &H::sensorAudioSource)
        .Field("wheelRotators", &H::wheelRotators)
        .Method("SetTarget", &H::SetTarget)
        .Method("Shoot", &H::Shoot)
        .Method("MoveAroundTarget", &H::MoveAroundTarget)
        .Method("AvoidProps", &H::AvoidProps);
}

}  // namespace game
