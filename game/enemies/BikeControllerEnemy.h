#pragma once
#include "game/enemies/RoadVehicle.h"

namespace game {

// A motorbike: no weapon, it only races its road to the base.
class BikeControllerEnemy : public RoadVehicle {
public:
    static constexpr float kArrivalRadius = 3;

    void Update() override;

    static void Reflect(platform::TypeBuilder<BikeControllerEnemy>& r) { ReflectRoad(r, true); }
};

}  // namespace game
