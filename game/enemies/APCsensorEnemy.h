#pragma once
#include "platform/physics/Collider.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace game {

// The carrier's contact volume: it goes quiet for good at the first friendly soldier it meets.
class APCsensorEnemy : public platform::Component {
public:
    platform::Ref<platform::Collider> thisCollider;

    void Awake() override;
    void OnTriggerEnter(platform::Collider& other) override;

    static void Reflect(platform::TypeBuilder<APCsensorEnemy>& r);
};

}  // namespace game
