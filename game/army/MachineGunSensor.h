#pragma once
#include "game/army/MachineGunController.h"
#include "game/army/StaySensor.h"

namespace game {

// The machine gun's volume: the gun keeps the first enemy inside until it leaves or dies.
class MachineGunSensor : public StaySensor<MachineGunController> {
public:
    static void Reflect(platform::TypeBuilder<MachineGunSensor>& r) { ReflectSensor(r); }
};

}  // namespace game
