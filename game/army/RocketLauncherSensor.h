#pragma once
#include "game/army/EnterSensor.h"
#include "game/army/RocketLauncher.h"

namespace game {

// The rocket launcher's sensor; a newcomer replaces the target and is told to fight back.
class RocketLauncherSensor : public EnterSensor<RocketLauncher, false> {
public:
    static void Reflect(platform::TypeBuilder<RocketLauncherSensor>& r) { ReflectSensor(r); }
};

}  // namespace game
