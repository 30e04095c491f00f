#include "game/combat/BulletFlight.h"

#include "platform/physics/Physics.h"
#include "platform/runtime/Time.h"
#include "platform/scene/Transform.h"

namespace game {

using namespace platform;

bool FlyAndLookAhead(Transform& bullet, float speed, float rayDis, int layerMask, RaycastHit& hit) {
    Vector3 forward = bullet.forward();
    bullet.SetPosition(bullet.position() + forward * (speed * Time::fixedDeltaTime()));
    return Physics::Raycast(bullet.position(), forward, rayDis, layerMask, hit);
}

}  // namespace game
