#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace game {

class Enabler;

// A laid mine: the first enemy that touches it sets off a blast from `mineHits` and the mine is
// gone. Friendly units walk over it.
class MineController : public platform::Component {
public:
    platform::Ref<Enabler> mineHits;

    void OnTriggerEnter(platform::Collider& other) override;

    static void Reflect(platform::TypeBuilder<MineController>& r);
};

}  // namespace game
