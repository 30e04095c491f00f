/*
 * Moves a car each frame by writing its transform directly, with no rigidbody. Update drives
 * towards the target, turns away from what the forward rays hit, then takes height and tilt from
 * the ground. The ground step comes last so that it samples the spot the car has just moved to.
 */
#include "game/enemies/CarNavigationWithoutRigidbody.h"

#include <cmath>

#include "platform/math/Quaternion.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/runtime/Time.h"
#include "platform/scene/GameObject.h"

namespace game {

using namespace platform;

void CarNavigationWithoutRigidbody::Update() {
    NavigateToTarget();
    ObstacleAvoidance();
    AdjustToTerrain();
}

void CarNavigationWithoutRigidbody::NavigateToTarget() {
    // With nowhere to go the car stands still.
    if (!target) return;
    float dt = Time::deltaTime();
    Transform* t = transform();
    Vector3 u = (target->position() - t->position()).normalized();
    // The car moves along its current nose, not along the line to the target, so it comes round to
    // a new heading in a curve.
    t->SetPosition(t->position() + t->forward() * (moveSpeed * dt));
    Vector3 flat(u.x, 0, u.z);
    if (flat.sqrMagnitude() < 1e-10f) return;
    t->SetRotation(Quaternion::Slerp(t->rotation(), Quaternion::LookRotation(flat), dt * turnSpeed));
}

bool CarNavigationWithoutRigidbody::Obstacle(const Vector3& origin, RaycastHit& hit) const {
    return Physics::Raycast(origin, transform()->forward(), obstacleAvoidanceDistance, obstacleLayer, hit);
}

void CarNavigationWithoutRigidbody::ObstacleAvoidance() {
    Transform* t = transform();
    Vector3 p = t->position();
    Vector3 right = t->right();
    RaycastHit hit;
    if (Obstacle(p, hit)) Avoid(hit);
    // The side rays start one unit to either side. The right one is cast only if the left misses,
    // so `hit` belongs to the ray that struck, and one frame calls Avoid at most twice.
    if (Obstacle(p - right, hit) || Obstacle(p + right, hit)) Avoid(hit);
}

void CarNavigationWithoutRigidbody::Avoid(const RaycastHit& hit) {
    Vector3 a = Vector3::Cross(hit.normal, Vector3::up());
    a = a.magnitude() > 1e-5f ? a.normalized() : Vector3::zero();
    transform()->Rotate(a * (avoidStrength * Time::deltaTime()), true);
}

void CarNavigationWithoutRigidbody::AdjustToTerrain() {
    Transform* t = transform();
    Vector3 origin = t->position() + Vector3::up();
    // The car's own colliders and trigger volumes (flags, the base's claim) are not ground: look
    // past them to the first solid thing below.
    RaycastHit hit;
    bool found = false;
    for (int tries = 0; tries < 8; ++tries) {
        if (!Physics::Raycast(origin, Vector3::down(), INFINITY, Physics::AllLayers, hit)) break;
        if (!hit.collider || (!hit.collider->isTrigger && !hit.collider->transform()->IsChildOf(t))) {
            found = true;
            break;
        }
        // The next ray starts 0.01 below the skipped surface, so as not to meet it again: a
        // trigger hit at distance 0.5 lowers the origin by 0.51.
        float step = hit.distance + 0.01f;
        origin += Vector3::down() * step;
    }
    if (!found) return;
    Vector3 p = t->position();
    t->SetPosition(Vector3(p.x, hit.point.y + 0.2f, p.z));
    // Tilts the car's up axis onto the ground normal. With turnSpeed 2 and a frame of 0.02 s, the
    // car closes 4% of the remaining angle.
    Quaternion goal = Quaternion::FromToRotation(t->up(), hit.normal) * t->rotation();
    t->SetRotation(Quaternion::Slerp(t->rotation(), goal, turnSpeed * Time::deltaTime()));
}

void CarNavigationWithoutRigidbody::Reflect(TypeBuilder<CarNavigationWithoutRigidbody>& r) {
    using C = CarNavigationWithoutRigidbody;
    r.Field("target", &C::target)
        .Field("moveSpeed", &C::moveSpeed)
        .Field("turnSpeed", &C::turnSpeed)
        .Field("obstacleAvoidanceDistance", &C::obstacleAvoidanceDistance)
        .Field("avoidStrength", &C::avoidStrength)
        .Field("obstacleLayer", &C::obstacleLayer)
        .Method("NavigateToTarget", &C::NavigateToTarget)
        .Method("ObstacleAvoidance", &C::ObstacleAvoidance)
        .Method("AdjustToTerrain", &C::AdjustToTerrain);
}

}  // namespace game
