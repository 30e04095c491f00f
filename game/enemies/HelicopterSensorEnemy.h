#pragma once
#include "platform/content/Reflection.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace game {

class HelicopterControllerEnemy;

// The helicopter's eyes: the first friendly unit inside this volume calls it into the air, and
// the volume goes quiet until the helicopter loses that unit.
class HelicopterSensorEnemy : public platform::Component {
public:
    platform::Ref<platform::Collider> thisCollider;
    platform::Ref<HelicopterControllerEnemy> controller;

    void Awake() override;
    void OnTriggerEnter(platform::Collider& other) override;

    static void Reflect(platform::TypeBuilder<HelicopterSensorEnemy>& r);
};

}  // namespace game
