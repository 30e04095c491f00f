#pragma once
#include <vector>

#include "platform/content/Reflection.h"
#include "platform/math/Vector3.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"

namespace game {

// Rolls a vehicle's wheels (or a tank's road wheels) by the ground it covers, so they turn with
// its speed, backwards when it backs, and stand when it stands; and raises dust behind it while
// it moves faster than `dustSpeed`. It reads the object's own motion, so every way of driving
// (along a road, by physics, hunting) turns the wheels the same.
class WheelSpin : public platform::Component {
public:
    std::vector<platform::Ref<platform::Transform>> wheels;
    float radius = 0.45f;  // of the wheels, in the vehicle's units
    // The wheels' own axis they roll forward about (a cylinder laid on its side rolls about its y).
    platform::Vector3 axle = platform::Vector3::right();
    platform::Ref<platform::ParticleSystem> dust;
    float dustSpeed = 1.5f;  // units per second

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    static void Reflect(platform::TypeBuilder<WheelSpin>& r);

private:
    void Roll(float distance);
    void RaiseDust(bool moving);

    platform::Vector3 last_;
    bool seen_ = false;
};

}  // namespace game
