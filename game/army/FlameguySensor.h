#pragma once
#include "game/army/EnterSensor.h"
#include "game/army/FlameguyController.h"

namespace game {

// The sensor of a flame trooper; a newcomer replaces the target.
class FlameguySensor : public EnterSensor<FlameguyController, false> {
public:
    static void Reflect(platform::TypeBuilder<FlameguySensor>& r) { ReflectSensor(r); }
};

}  // namespace game
