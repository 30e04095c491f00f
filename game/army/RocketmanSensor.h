#pragma once
#include "game/army/EnterSensor.h"
#include "game/army/RocketmanController.h"

namespace game {

// The sensor of a rocket trooper; a newcomer replaces the target.
class RocketmanSensor : public EnterSensor<RocketmanController, false> {
public:
    static void Reflect(platform::TypeBuilder<RocketmanSensor>& r) { ReflectSensor(r); }
};

}  // namespace game
