#pragma once
#include "platform/content/Reflection.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/RaycastHit.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"

namespace game {

// A laser pointer: its marker sits where the beam meets something, or far out along the beam.
class LaserSensor : public platform::Component {
public:
    static constexpr float kReach = 200;

    platform::RaycastHit hit;
    platform::LayerMask layerMask;
    float laserLength = 500;
    platform::Ref<platform::Transform> laserHead;

    void Update() override;

    static void Reflect(platform::TypeBuilder<LaserSensor>& r);
};

}  // namespace game
