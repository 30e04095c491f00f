#pragma once
#include "platform/physics/LayerMask.h"
#include "platform/physics/RaycastHit.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace game {

class Enabler;

// A bullet for show: it flies like the others and only sets off its impact effect.
class BulletPlayerNoDamage : public platform::Component {
public:
    float bulletspeed = 1;
    float rayDis = 2;
    platform::Ref<Enabler> hitEnabler;
    platform::LayerMask layerMask;
    platform::RaycastHit hit;

    void FixedUpdate() override;

    static void Reflect(platform::TypeBuilder<BulletPlayerNoDamage>& r);
};

}  // namespace game
