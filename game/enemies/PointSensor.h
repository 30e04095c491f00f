#pragma once
#include <vector>

#include "platform/content/Reflection.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"

namespace game {

// A volume that claims the "Reachable" places inside it, marking them "Unreachable" until it
// gives them back.
class PointSensor : public platform::Component {
public:
    std::vector<platform::Ref<platform::GameObject>> points;

    void OnTriggerEnter(platform::Collider& other) override;
    // Gives every claimed place back and switches the sensor off.
    void MakePointsReachable();

    static void Reflect(platform::TypeBuilder<PointSensor>& r);
};

}  // namespace game
