#pragma once
#include "platform/scene/Component.h"

namespace game {

// An enemy explosion's volume: damages each friendly unit that enters it during the 0.2 s after
// the explosion appears. The base is not a unit and takes nothing.
class AreaDamagerEnemy : public platform::Component {
public:
    static constexpr float kWindowSeconds = 0.2f;

    float damage = 1000;
    bool isDamaging = false;

    void OnEnable() override;
    void OnTriggerEnter(platform::Collider& other) override;
    void DisableIt() { isDamaging = false; }

    static void Reflect(platform::TypeBuilder<AreaDamagerEnemy>& r);
};

}  // namespace game
