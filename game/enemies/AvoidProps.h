#pragma once
#include "platform/content/Reflection.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Ref.h"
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

// One step of `distance` along the mover's facing: through its body when it has one, so that the
// physics sees the move, else by placing it.
void StepForward(platform::Transform* mover, platform::Rigidbody* body, float distance);

// The prop-avoidance state of an enemy that crosses the open field. Content sets these fields on
// the enemy itself, so the enemy reflects them flat, under these names, through
// `ReflectPropAvoidance`.
struct PropAvoidance {
    float rayDis1 = 20;
    float rayDis2 = 0;
    float avoidingSpeed = 5;
    float addingAngle1 = 0;
    float addingAngle2 = 0;
    float currentAddingAngle = 0;
    float addingAngle = 0;
    platform::LayerMask propLayer;
    bool avoidingProp = false;
    platform::Ref<platform::Transform> frontSensor;
    platform::Ref<platform::Transform> leftSensor;
    platform::Ref<platform::Transform> rightSensor;

protected:
    template <class T>
    static void ReflectPropAvoidance(platform::TypeBuilder<T>& r) {
        using P = PropAvoidance;
        r.Field("rayDis1", &P::rayDis1)
            .Field("rayDis2", &P::rayDis2)
            .Field("avoidingSpeed", &P::avoidingSpeed)
            .Field("addingAngle1", &P::addingAngle1)
            .Field("addingAngle2", &P::addingAngle2)
            .Field("currentAddingAngle", &P::currentAddingAngle)
            .Field("addingAngle", &P::addingAngle)
            .Field("propLayer", &P::propLayer)
            .Field("avoidingProp", &P::avoidingProp)
            .Field("frontSensor", &P::frontSensor)
            .Field("leftSensor", &P::leftSensor)
            .Field("rightSensor", &P::rightSensor);
    }
};

// One steering step over the three rays. The right ray wins over the left, the left over the
// front.
void AvoidProps(PropAvoidance& a);

}  // namespace game
