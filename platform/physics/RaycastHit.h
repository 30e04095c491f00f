/*
 * Holds the result of one ray hit, with a null collider until something fills it in.
 */
#pragma once
#include "platform/math/Vector3.h"

namespace platform {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
    Collider* collider = nullptr;
    Vector3 point;
    Vector3 normal;
    float distance = 0;

    Rigidbody* rigidbody() const;
    Transform* transform() const;
};

}  // namespace platform
