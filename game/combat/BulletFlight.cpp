#include "game/combat/BulletFlight.h"

#include "platform/physics/Physics.h"
#include "platform/runtime/Time.h"
#include "platform/scene/Transform.h"

namespace game {

using namespace platform;

bool FlyAndLookAhead(Transform& bullet, float speed, float rayDis, int layerMask, RaycastHit& hit) {
    Vector3 forward = bullet.forward();
    Vector3 from = bullet.position();
    float step = speed * Time::fixedDeltaTime();
    bullet.SetPosition(from + forward * step);
    // The ray starts where the step began: a target the step jumped into or past (one standing
    // right at the muzzle) is still met. It ends where a look-ahead from the new place would.
    return Physics::Raycast(from, forward, step + rayDis, layerMask, hit);
}

}  // namespace game
