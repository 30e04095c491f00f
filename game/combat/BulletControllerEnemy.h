#pragma once
#include "platform/physics/LayerMask.h"
#include "platform/physics/RaycastHit.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace game {

class Enabler;

// An enemy bullet: damages the first friendly unit its look-ahead ray meets, never the base.
class BulletControllerEnemy : public platform::Component {
public:
    float bulletspeed = 1;
    float rayDis = 2;
    float damage = 100;
    platform::Ref<Enabler> hitEnabler;
    platform::LayerMask layerMask;
    platform::RaycastHit hit;

    void FixedUpdate() override;

    static void Reflect(platform::TypeBuilder<BulletControllerEnemy>& r);
};

}  // namespace game
