#pragma once
#include "game/combat/BulletManagerEnemy.h"
#include "game/enemies/RoadVehicle.h"

namespace game {

// An armoured carrier: drives its road with a rider on top and fires at the unit that engaged
// it without waiting for its gun to line up.
class VehicleControllerEnemy : public RoadVehicle {
public:
    static constexpr float kArrivalRadius = 3;
    static constexpr float kGunTurnRate = 20;

    float damage = 20;
    float shootTime = 0.15f;
    float shootDelta = 0;
    platform::Ref<platform::Transform> gunOutput;
    platform::Ref<platform::Transform> gun;
    platform::Vector3 targetDir;
    platform::Ref<BulletManagerEnemy> bulletManager;

    void Update() override;

    static void Reflect(platform::TypeBuilder<VehicleControllerEnemy>& r);

private:
    void Fight();
};

}  // namespace game
