#pragma once
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/runtime/Time.h"
#include "platform/scene/Transform.h"

namespace game {

// Steering around props for enemies that cross the open field instead of following a road.
// Three rays look ahead from sensor points; the one that hits sets how far to veer off the
// straight line, and the veer eases towards that goal, then relaxes slowly once nothing is seen.

// One of the three prop rays: from the sensor's position along its forward axis.
struct PropRay {
    const platform::Transform* sensor = nullptr;
    float reach = 0;
    // The steering goal, in degrees about the vertical axis, when this ray hits a prop.
    float angle = 0;
};

// Casts the rays in order, each hit overriding the one before, so the last ray that hits sets
// `addingAngle`; it keeps its last goal when none hits. True when any ray hit.
bool ProbeProps(const PropRay (&rays)[3], int propLayer, float& addingAngle);

// The steering offset one frame later: towards the goal at `avoidingSpeed` while a prop is seen,
// back towards straight ahead five times slower when not.
float EaseSteering(float current, float goal, bool avoiding, float avoidingSpeed, float dt);

// The level heading towards `to` turned by `addingAngle` degrees about the vertical axis.
platform::Quaternion SteeredHeading(const platform::Vector3& from, const platform::Vector3& to, float addingAngle);

// The steering step of an enemy with the prop-avoidance fields (`frontSensor`, `leftSensor`,
// `rightSensor`, `rayDis1`, `rayDis2`, `addingAngle1`, `addingAngle2`, `propLayer`,
// `avoidingSpeed`, `addingAngle`, `currentAddingAngle`, `avoidingProp`). The right ray wins over
// the left, the left over the front.
template <class Walker>
void AvoidProps(Walker& w) {
    const PropRay rays[3] = {{w.frontSensor.get(), w.rayDis1, w.addingAngle1},
                             {w.leftSensor.get(), w.rayDis2, w.addingAngle2},
                             {w.rightSensor.get(), w.rayDis2, -w.addingAngle2}};
    w.avoidingProp = ProbeProps(rays, w.propLayer, w.addingAngle);
    w.currentAddingAngle =
        EaseSteering(w.currentAddingAngle, w.addingAngle, w.avoidingProp, w.avoidingSpeed, platform::Time::deltaTime());
}

}  // namespace game
