/*
 * Runs one enemy on foot through a three-way choice made each frame in Update: dead, firing or
 * walking. The distance to one target, settled in Awake, picks between the last two, and a pair of
 * flags remembers the current mode so that the animation changes on a switch and not every frame.
 * Walking steers round props and steps forward; firing turns gun and body, tests the line of fire
 * with a ray and counts down to Shoot, which hands the shot to the bullet manager.
 */
#include "game/enemies/RocketmanControllerEnemy.h"

#include "game/combat/PlayerBase.h"
#include "game/enemies/AvoidProps.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Physics.h"
#include "platform/runtime/Time.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace game {

using namespace platform;

void RocketmanControllerEnemy::Awake() {
    // The search replaces whatever was set before, unlike the references below, which are looked
    // up just when they are empty.
    gameManager = scene()->FindObjectOfType<GameManager>();
    if (!rb) rb = GetComponent<Rigidbody>();
    if (!thisCollider) thisCollider = GetComponent<Collider>();
    if (!healthController) healthController = GetComponent<HealthControllerEnemy>();
    // A template shared by every level cannot name a level's base; the base of the level he
    // enters is then his goal: its ground point ("Goal") where the base has one, so that his line
    // of fire to one unit above it runs at a man's height and meets the units in his way.
    if (!player)
        if (auto* base = scene()->FindObjectOfType<PlayerBase>()) {
            Transform* goal = base->transform()->Find("Goal");
            player = goal ? goal : base->transform();
        }
}

void RocketmanControllerEnemy::Update() {
    // Death is handled before the check that the battle is running, so a man killed as the battle
    // stops still goes through it. triggerDeath makes the sound and the physics changes happen
    // once.
    if (healthController && healthController->isDead) {
        if (triggerDeath) return;
        triggerDeath = true;
        if (rb) rb->isKinematic = true;
        if (thisCollider) thisCollider->SetEnabled(false);
        if (audioSource1) audioSource1->Play();
        return;
    }
    if (!gameManager || !gameManager->mainGameIsRunning || !player) return;
    float d = Vector3::Distance(transform()->position(), player->position());
    // The gap between 30 and 32 keeps him from flickering between modes. Walking in, he goes on at
    // 31 and stops below 30; once firing, he still fires at 31 and walks again beyond 32.
    if (d < kFiringDistance) {
        if (!shootingStarted) {
            shootingStarted = true;
            gettingCloser = false;
            SetRunning(false);
        }
        Fire();
    } else if (d > kApproachDistance) {
        if (!gettingCloser) {
            shootingStarted = false;
            gettingCloser = true;
            SetRunning(true);
        }
        MoveTowardsTarget(player.get());
    } else if (gettingCloser) {
        MoveTowardsTarget(player.get());
    } else if (shootingStarted) {
        Fire();
    }
}

void RocketmanControllerEnemy::Fire() {
    float dt = Time::deltaTime();
    Transform* t = transform();
    targetDir = player->position() - t->position() + Vector3(0, 1, 0);
    Quaternion look = Quaternion::LookRotation(targetDir);
    // The turn covers a share of the remaining angle: in a frame of 1/60 s the gun closes about a
    // third of it, the body about a twelfth.
    if (gun) gun->SetRotation(Quaternion::Slerp(gun->rotation(), look, dt * kGunTurnRate));
    t->SetRotation(Quaternion::Slerp(t->rotation(), look, dt * kBodyTurnRate));
    if (!gunOutput) return;
    Vector3 origin = gunOutput->position();
    RaycastHit hit;
    Vector3 aim = player->position() + Vector3(0, 1, 0) - origin;
    if (!Physics::Raycast(origin, aim.normalized(), kLineOfFire, layerMask, hit)) return;
    if (!hit.collider || !hit.collider->CompareTag("Soldier")) return;
    // The countdown runs just in frames with a clear line, and holds its value otherwise. From 0,
    // the first clear frame with time in it fires at once; a paused frame subtracts 0 and does
    // not.
    shootDelta -= dt;
    if (shootDelta < 0) {
        shootDelta = shootTime;
        Shoot();
    }
}

void RocketmanControllerEnemy::Shoot() {
    if (bulletManager) bulletManager->ShootWithTheDamage(player.get(), gunOutput.get(), damage);
}

void RocketmanControllerEnemy::MoveTowardsTarget(Transform* theTarget) {
    if (!theTarget) return;
    Transform* t = transform();
    AvoidProps();
    Quaternion heading = SteeredHeading(t->position(), theTarget->position(), currentAddingAngle);
    t->SetRotation(Quaternion::Slerp(t->rotation(), heading, turnSpeed * Time::deltaTime()));
    // The step is a fixed distance per frame; a paused game has frames too, and he must not
    // walk through them.
    if (Time::deltaTime() <= 0) return;
    StepForward(t, rb.get(), moveSpeed);
}

// The qualified name is needed because the member hides the free function of the same name.
void RocketmanControllerEnemy::AvoidProps() { game::AvoidProps(*this); }

void RocketmanControllerEnemy::SetRunning(bool value) {
    if (animator) animator->SetBool("isRunning", value);
}

void RocketmanControllerEnemy::Reflect(TypeBuilder<RocketmanControllerEnemy>& r) {
    using R = RocketmanControllerEnemy;
    r.Field("shootDelta", &R::shootDelta)
        .Field("shootTime", &R::shootTime)
        .Field("damage", &R::damage)
        .Field("shootingStarted", &R::shootingStarted)
        .Field("gettingCloser", &R::gettingCloser)
        .Field("triggerDeath", &R::triggerDeath)
        .Field("player", &R::player)
        .Field("gunOutput", &R::gunOutput)
        .Field("gun", &R::gun)
        .Field("targetDir", &R::targetDir)
        .Field("rb", &R::rb)
        .Field("thisCollider", &R::thisCollider)
        .Field("bulletManager", &R::bulletManager)
        .Field("animator", &R::animator)
        .Field("healthController", &R::healthController)
        .Field("layerMask", &R::layerMask)
        .Field("audioSource1", &R::audioSource1)
        .Field("gameManager", &R::gameManager)
        .Field("moveSpeed", &R::moveSpeed)
        .Field("turnSpeed", &R::turnSpeed);
    ReflectPropAvoidance(r);
    r.Method("Shoot", &R::Shoot).Method("AvoidProps", &R::AvoidProps);
}

}  // namespace game
