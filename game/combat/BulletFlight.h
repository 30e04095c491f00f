#pragma once
#include "platform/physics/RaycastHit.h"

namespace platform {
class Transform;
}

namespace game {

// One physics step of a bullet: it moves along its forward axis by speed × the step and looks
// `rayDis` past its new position, over the ground it just covered as well. True when that ray met
// something in the mask.
bool FlyAndLookAhead(platform::Transform& bullet, float speed, float rayDis, int layerMask, platform::RaycastHit& hit);

}  // namespace game
