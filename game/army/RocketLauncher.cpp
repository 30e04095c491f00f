/*
 * Runs the launcher frame by frame: SetTarget stores a target, Update drops it or turns the holder
 * towards it, and Shoot sends off the rocket at rocketIndex. The flag readyToShoot and the
 * countdown shootDelta form the reload: a shot clears the flag and the expired count raises it
 * again. Death freezes the body, starts the Die coroutine once and ends all aiming and reloading.
 */
#include "game/army/RocketLauncher.h"

#include "game/combat/RocketController.h"
#include "game/enemies/WreckSequence.h"
#include "game/flow/AttackingState.h"
#include "game/flow/ContentChecks.h"
#include "platform/math/Quaternion.h"
#include "platform/runtime/Time.h"

namespace game {

using namespace platform;

void RocketLauncher::Awake() {
    rb = GetComponent<Rigidbody>();
    thisCollider = GetComponent<Collider>();
    // A health controller assigned beforehand is kept; the launcher's own object is searched only
    // when there is none.
    if (!healthController) healthController = GetComponent<HealthController>();
    // Shoot uses one index for both lists, so the model of a rocket has to stand at that rocket's
    // position.
    ReportListLength(*this, "rocketModels (one per entry of realRockets)", rocketModels.size(), realRockets.size());
}

void RocketLauncher::Start() {
    // For a sensor scaled to 20 the reach is 20 * 0.5 * 1.3 = 13, a margin of 3 beyond the
    // sphere's radius of 10.
    if (sensorCollider) shootingRange = sensorCollider->transform()->lossyScale().x * 0.5f * 1.3f;
}

void RocketLauncher::SetTarget(Transform* theTarget) {
    shootingTarget = theTarget;
    engaged = true;
}

void RocketLauncher::DropTarget() {
    if (sensorCollider) sensorCollider->SetEnabled(true);
    engaged = false;
}

void RocketLauncher::Update() {
    if (healthController && healthController->isDead) {
        if (!triggerDeath) {
            if (rb) rb->isKinematic = true;
            if (thisCollider) thisCollider->SetEnabled(false);
            StartCoroutine(Die(*this));
            // From now on a dead frame goes straight to the return below, so a second Die is not
            // started.
            triggerDeath = true;
        }
        return;
    }
    float dt = Time::deltaTime();
    if (engaged) {
        Transform* target = shootingTarget.get();
        // The null test has to come first, since the tag is read through the target.
        if (!target || !target->gameObject()->CompareTag("Enemy")) {
            DropTarget();
        } else if (Vector3::Distance(transform()->position(), target->position()) > shootingRange) {
            // The enemy still exists in this case, so its AttackingState is handed this launcher's
            // transform to check.
            if (auto* state = target->gameObject()->GetComponent<AttackingState>()) state->CheckTarget(transform());
            DropTarget();
            // Leaves before the reload count below, which therefore pauses for this frame; after a
            // null or untagged target the count goes on.
            return;
        } else {
            targetDir = target->position() - transform()->position() + Vector3(0, 1, 0);
            Quaternion look = Quaternion::LookRotation(targetDir);
            if (holder) {
                holder->SetRotation(Quaternion::Slerp(holder->rotation(), look, dt * kTurnRate));
                // Measured after this frame's turn: with frames of 0.02 s the turn covers 0.14 of
                // the angle, so 5.8 degrees shrink to about 4.99 and the launcher may fire at
                // once.
                if (Quaternion::Angle(holder->rotation(), look) < kFacingDegrees && readyToShoot) {
                    Shoot();
                    readyToShoot = false;
                    shootDelta = shootTime;
                }
            }
        }
    }
    // Reloading does not depend on a target, so an idle launcher is loaded by the time the next
    // enemy comes.
    if (!readyToShoot) {
        shootDelta -= dt;
        if (shootDelta < 0) readyToShoot = true;
    }
}

void RocketLauncher::Shoot() {
    // An empty ring has nothing to send off; the launcher simply reloads again.
    int count = static_cast<int>(realRockets.size());
    if (count == 0) return;
    // rocketIndex is a reflected field and may arrive outside the ring; it then starts over at the
    // first rocket.
    if (rocketIndex < 0 || rocketIndex >= count) rocketIndex = 0;
    auto slot = static_cast<size_t>(rocketIndex);
    if (slot < rocketModels.size() && rocketModels[slot]) rocketModels[slot]->SetActive(false);
    if (GameObject* rocket = realRockets[slot].get()) {
        // The target is set and the parent removed before activation, so the rocket wakes with its
        // goal known and no longer moves with the launcher.
        if (auto* controller = rocket->GetComponent<RocketController>()) controller->target = shootingTarget;
        rocket->transform()->SetParent(nullptr);
        rocket->SetActive(true);
    }
    // A ring of four runs 0, 1, 2, 3 and then 0 again; the index moves on even when the slot held
    // no rocket.
    rocketIndex = rocketIndex + 1 == count ? 0 : rocketIndex + 1;
    if (shootParticle) shootParticle->Play();
}

void RocketLauncher::Reflect(TypeBuilder<RocketLauncher>& r) {
    r.Field("shootDelta", &RocketLauncher::shootDelta)
        .Field("shootingRange", &RocketLauncher::shootingRange)
        .Field("shootTime", &RocketLauncher::shootTime)
        .Field("readyToShoot", &RocketLauncher::readyToShoot)
        .Field("triggerDeath", &RocketLauncher::triggerDeath)
        .Field("targetDir", &RocketLauncher::targetDir)
        .Field("holder", &RocketLauncher::holder)
        .Field("rb", &RocketLauncher::rb)
        .Field("thisCollider", &RocketLauncher::thisCollider)
        .Field("sensorCollider", &RocketLauncher::sensorCollider)
        .Field("shootParticle", &RocketLauncher::shootParticle)
        .Field("healthController", &RocketLauncher::healthController)
        .Field("shootingTarget", &RocketLauncher::shootingTarget)
        .Field("engaged", &RocketLauncher::engaged)
        .Field("rocketModels", &RocketLauncher::rocketModels)
        .Field("realRockets", &RocketLauncher::realRockets)
        .Field("rocketIndex", &RocketLauncher::rocketIndex)
        .Field("thisRenderer", &RocketLauncher::thisRenderer)
        .Field("burnedMat", &RocketLauncher::burnedMat)
        .Field("fireParticle", &RocketLauncher::fireParticle)
        .Field("explosionParticle", &RocketLauncher::explosionParticle)
        .Field("force", &RocketLauncher::force)
        .Field("torqueForce", &RocketLauncher::torqueForce)
        .Field("disappearHeight", &RocketLauncher::disappearHeight)
        .Method("SetTarget", &RocketLauncher::SetTarget)
        .Method("Shoot", &RocketLauncher::Shoot);
}

}  // namespace game
