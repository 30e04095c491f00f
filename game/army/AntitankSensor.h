#pragma once
#include "game/army/AntitankController.h"
#include "game/army/EnterSensor.h"

namespace game {

// The sensor of an anti-tank unit; a newcomer replaces the target.
class AntitankSensor : public EnterSensor<AntitankController, false> {
public:
    static void Reflect(platform::TypeBuilder<AntitankSensor>& r) { ReflectSensor(r); }
};

}  // namespace game
