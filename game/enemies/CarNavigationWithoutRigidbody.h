#pragma once
#include "platform/content/Reflection.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/RaycastHit.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"

namespace game {

// Drives its object towards a target without physics: steers away from obstacles seen ahead and
// keeps the wheels on the ground. It never arrives; it drives on past or around the target.
class CarNavigationWithoutRigidbody : public platform::Component {
public:
    platform::Ref<platform::Transform> target;
    float moveSpeed = 5;
    float turnSpeed = 2;
    float obstacleAvoidanceDistance = 5;
    float avoidStrength = 10;
    platform::LayerMask obstacleLayer;

    void Update() override;

    void NavigateToTarget();
    void ObstacleAvoidance();
    void AdjustToTerrain();

    static void Reflect(platform::TypeBuilder<CarNavigationWithoutRigidbody>& r);

private:
    void Avoid(const platform::RaycastHit& hit);
    bool Obstacle(const platform::Vector3& origin, platform::RaycastHit& hit) const;
};

}  // namespace game
