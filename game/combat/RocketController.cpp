/*
 * Flies a reusable homing rocket. Every activation resets the pose and the turn speed, so the
 * rocket first climbs straight along its heading; once goingUp is cleared, Update raises the turn
 * speed and Steer bends the path towards the target. FixedUpdate looks ahead before each move and
 * calls Explode on contact, which triggers the hit effect and switches the rocket off, ready for
 * the next activation.
 */
#include "game/combat/RocketController.h"

#include "game/combat/Enabler.h"
#include "platform/content/Reflection.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Physics.h"
#include "platform/runtime/Time.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace game {

using namespace platform;

// The launcher detaches a rocket before its first launch, so this is that launch's world pose.
void RocketController::Awake() {
    // Recorded once, because OnEnable returns to this pose on every later launch.
    firstPos = transform()->localPosition();
    firstRot = transform()->localRotation();
    theParent = transform()->parent();
}

void RocketController::OnEnable() {
    transform()->SetLocalPosition(firstPos);
    transform()->SetLocalRotation(firstRot);
    // At zero the turn in Steer has no effect, which is what keeps the climb straight.
    curretTurnSpeed = 0;
    goingUp = true;
    Invoke("GoingDown", goingUpTime);
}

void RocketController::Update() {
    if (goingUp) return;
    // Clamped so a long frame reaches turnSpeed without overshooting. With turnSpeed 4,
    // acceleration 2 and 0.1 s frames, t is 0.2 and the speed goes 0, 0.8, 1.44.
    float t = Mathf::Clamp01(Time::deltaTime() * acceleration);
    curretTurnSpeed = curretTurnSpeed + (turnSpeed - curretTurnSpeed) * t;
}

void RocketController::FixedUpdate() {
    // rayDis should cover at least one step of flight: at speed 50 and a 0.02 s step the rocket
    // moves 1 unit, and a shorter ray could miss a thin collider.
    if (Physics::Raycast(transform()->position(), transform()->forward(), rayDis, layerMask, hit)) Explode();
    Steer(Time::fixedDeltaTime());
}

void RocketController::Explode() {
    // Called while the rocket is still active at the point of impact, because its transform tells
    // the effect where to appear.
    if (hitEnabler) hitEnabler->EnableObject(transform());
    transform()->SetParent(theParent.get());
    gameObject()->SetActive(false);
}

void RocketController::Steer(float step) {
    Transform* t = transform();
    // Moves along the heading the ray has just tested; the turn comes afterwards and counts from
    // the next step.
    t->SetPosition(t->position() + t->forward() * (speed * step));
    if (!target) return;
    // A target gone inactive still stands where it was, and the rocket keeps flying there.
    Vector3 toTarget = target->position() - t->position();
    // On top of the target there is no direction to look in, so the rotation is left alone.
    if (toTarget.sqrMagnitude() < 1e-10f) return;
    // Turns by a share of the remaining angle: a 0.02 s step at turn speed 4 closes 8 percent of
    // it.
    t->SetRotation(Quaternion::Slerp(t->rotation(), Quaternion::LookRotation(toTarget), step * curretTurnSpeed));
}

void RocketController::Reflect(TypeBuilder<RocketController>& r) {
    r.Field("goingUp", &RocketController::goingUp)
        .Field("rayDis", &RocketController::rayDis)
        .Field("goingUpTime", &RocketController::goingUpTime)
        .Field("hitEnabler", &RocketController::hitEnabler)
        .Field("layerMask", &RocketController::layerMask)
        .Field("curretTurnSpeed", &RocketController::curretTurnSpeed)
        .Field("firstPos", &RocketController::firstPos)
        .Field("firstRot", &RocketController::firstRot)
        .Field("theParent", &RocketController::theParent)
        .Field("speed", &RocketController::speed)
        .Field("turnSpeed", &RocketController::turnSpeed)
        .Field("acceleration", &RocketController::acceleration)
        .Field("target", &RocketController::target)
        .Method("GoingDown", &RocketController::GoingDown);
}

}  // namespace game
