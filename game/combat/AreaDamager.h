#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace game {

class Enabler;

// A friendly explosion's volume: damages each enemy that enters it during the 0.2 s after the
// explosion appears.
class AreaDamager : public platform::Component {
public:
    static constexpr float kWindowSeconds = 0.2f;

    float damage = 1000;
    bool isDamaging = false;
    platform::Ref<Enabler> damageEnabler;

    void OnEnable() override;
    void OnTriggerEnter(platform::Collider& other) override;
    void DisableIt() { isDamaging = false; }

    static void Reflect(platform::TypeBuilder<AreaDamager>& r);
};

}  // namespace game
