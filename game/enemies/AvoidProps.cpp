/*
 * Turns three ray probes into a smoothed veer angle, and builds headings and steps from it.
 * AvoidProps updates the angle kept in the enemy's state, so it has to run before
 * `currentAddingAngle` is handed to SteeredHeading, or the heading lags a frame behind.
 */
#include "game/enemies/AvoidProps.h"

#include "platform/math/Mathf.h"
#include "platform/physics/Physics.h"
#include "platform/runtime/Time.h"

namespace game {

using namespace platform;

bool ProbeProps(const PropRay (&rays)[3], int propLayer, float& addingAngle) {
    bool hitAny = false;
    for (const PropRay& ray : rays) {
        if (!ray.sensor) continue;
        RaycastHit hit;
        if (!Physics::Raycast(ray.sensor->position(), ray.sensor->forward(), ray.reach, propLayer, hit)) continue;
        addingAngle = ray.angle;
        hitAny = true;
    }
    return hitAny;
}

float EaseSteering(float current, float goal, bool avoiding, float avoidingSpeed, float dt) {
    if (avoiding) return Mathf::Lerp(current, goal, dt * avoidingSpeed);
    // With `avoidingSpeed` 5 and `dt` 0.02, avoiding closes 10% of the gap in a frame and relaxing
    // closes 2%.
    return Mathf::Lerp(current, 0, dt * avoidingSpeed * 0.2f);
}

Quaternion SteeredHeading(const Vector3& from, const Vector3& to, float addingAngle) {
    // Across the ground: a walker that pitched towards a target above him would climb into the air.
    Vector3 d = to - from;
    d.y = 0;
    Vector3 u = d.normalized();
    return Quaternion::LookRotation(u) * Quaternion::AngleAxis(addingAngle, Vector3::up());
}

void AvoidProps(PropAvoidance& a) {
    // The side rays share one reach and mirror one angle: with `addingAngle2` at 30, a left hit
    // aims for 30 and a right hit for -30.
    const PropRay rays[3] = {{a.frontSensor.get(), a.rayDis1, a.addingAngle1},
                             {a.leftSensor.get(), a.rayDis2, a.addingAngle2},
                             {a.rightSensor.get(), a.rayDis2, -a.addingAngle2}};
    a.avoidingProp = ProbeProps(rays, a.propLayer, a.addingAngle);
    a.currentAddingAngle =
        EaseSteering(a.currentAddingAngle, a.addingAngle, a.avoidingProp, a.avoidingSpeed, Time::deltaTime());
}

void StepForward(platform::Transform* mover, platform::Rigidbody* body, float distance) {
    platform::Vector3 next = mover->position() + mover->forward() * distance;
    if (body)
        body->MovePosition(next);
    else
        mover->SetPosition(next);
}

}  // namespace game
