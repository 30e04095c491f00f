#pragma once
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"

namespace game {

// Spins its object at a constant rate (rotors, wheels); others may stop and restart it.
class Rotator : public platform::Component {
public:
    float rotationSpeed = 10;
    platform::Vector3 targetAxis{0, 1, 0};
    bool stopRotating = false;

    void Update() override;
    static void Reflect(platform::TypeBuilder<Rotator>& r);
};

}  // namespace game
