#pragma once
#include "platform/physics/RaycastHit.h"

namespace platform {
class Transform;
}

namespace game {

// One physics step of a bullet: it moves along its forward axis by speed × the step, then looks
// `rayDis` ahead from its new position. True when the look-ahead ray met something in the mask.
bool FlyAndLookAhead(platform::Transform& bullet, float speed, float rayDis, int layerMask, platform::RaycastHit& hit);

}  // namespace game
