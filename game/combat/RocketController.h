#pragma once
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/RaycastHit.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace game {

class Enabler;

// The friendly launcher's homing rocket: flies straight out for `goingUpTime`, then bends towards
// its target with a turning rate that rises towards `turnSpeed`; its explosion does the damage.
class RocketController : public platform::Component {
public:
    bool goingUp = false;
    float rayDis = 2;
    float goingUpTime = 1;
    platform::Ref<Enabler> hitEnabler;
    platform::LayerMask layerMask;
    platform::RaycastHit hit;
    float curretTurnSpeed = 0;
    platform::Vector3 firstPos;
    platform::Quaternion firstRot;
    platform::Ref<platform::Transform> theParent;
    float speed = 5;
    float turnSpeed = 0;
    float acceleration = 0;
    platform::Ref<platform::Transform> target;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void FixedUpdate() override;
    void GoingDown() { goingUp = false; }

    static void Reflect(platform::TypeBuilder<RocketController>& r);

private:
    void Explode();
    void Steer(float step);
};

}  // namespace game
