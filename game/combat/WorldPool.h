#pragma once
#include "platform/content/Reflection.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"

namespace game {

// Placed on a pool that a template carries under a moving body (a jeep's, a carrier's, a tank's
// bullets). Pools parent their clones, so under the body every shot in flight would move with the
// vehicle and drift off its target: on its first frame the pool steps out onto the body's own
// parent at the same world pose, and it goes when the body is destroyed.
class WorldPool : public platform::Component {
public:
    void Start() override;
    void Update() override;
    static void Reflect(platform::TypeBuilder<WorldPool>&) {}

private:
    platform::Ref<platform::Transform> body_;
    bool outside_ = false;
};

}  // namespace game
