#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace game {

class Enabler;

// One flame burst: the volume is switched on, damages the enemies that enter it and switches
// itself off after 0.1 s.
class FlameDamager : public platform::Component {
public:
    static constexpr float kBurstSeconds = 0.1f;

    float damage = 100;
    platform::Ref<Enabler> damageEnabler;

    void OnEnable() override;
    void OnTriggerEnter(platform::Collider& other) override;
    void DisableIt();

    static void Reflect(platform::TypeBuilder<FlameDamager>& r);
};

}  // namespace game
