#pragma once
#include "platform/content/Reflection.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace game {

class HummerControllerEnemy;

// The jeep's eyes: the first friendly unit inside this volume becomes its prey, and the volume
// goes quiet until the jeep lets that unit go.
class HummerSensorEnemy : public platform::Component {
public:
    platform::Ref<platform::Collider> thisCollider;
    platform::Ref<HummerControllerEnemy> enemyController;

    void Awake() override;
    void OnTriggerEnter(platform::Collider& other) override;

    static void Reflect(platform::TypeBuilder<HummerSensorEnemy>& r);
};

}  // namespace game
