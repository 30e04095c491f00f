#pragma once
#include "game/army/EnterSensor.h"
#include "game/army/RiflemanController.h"

namespace game {

// The sensor of a rifleman; it keeps its first enemy and ignores the rest while engaged.
class RiflemanSensor : public EnterSensor<RiflemanController, true> {
public:
    static void Reflect(platform::TypeBuilder<RiflemanSensor>& r) { ReflectSensor(r); }
};

}  // namespace game
