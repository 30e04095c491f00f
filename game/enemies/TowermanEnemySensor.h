#pragma once
#include "platform/physics/Collider.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace game {

class TowermanControllerEnemy;

// The tower gunner's eyes: hands him the first friendly unit that walks in, then closes until
// he opens it again.
class TowermanEnemySensor : public platform::Component {
public:
    platform::Ref<platform::Collider> thisCollider;
    platform::Ref<TowermanControllerEnemy> controller;

    void Awake() override;
    void OnTriggerEnter(platform::Collider& other) override;

    static void Reflect(platform::TypeBuilder<TowermanEnemySensor>& r);
};

}  // namespace game
