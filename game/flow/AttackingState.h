#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"

namespace game {

// What an enemy knows about the fight it is in: its road and the friendly unit shooting at it.
class AttackingState : public platform::Component {
public:
    int whichPath = 0;
    bool engaged = false;
    platform::Ref<platform::Transform> shootingTarget;

    void SetTarget(platform::Transform* target);
    // Lets go of the target only if it is the one this enemy is fighting.
    void CheckTarget(platform::Transform* target);

    static void Reflect(platform::TypeBuilder<AttackingState>& r);
};

}  // namespace game
