#pragma once
#include "game/army/FlameThrower.h"
#include "game/army/StaySensor.h"

namespace game {

// The flame thrower's volume, the reach of its flame.
class FlameThrowerSensor : public StaySensor<FlameThrower> {
public:
    static void Reflect(platform::TypeBuilder<FlameThrowerSensor>& r) { ReflectSensor(r); }
};

}  // namespace game
