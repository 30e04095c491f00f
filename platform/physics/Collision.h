#pragma once
#include "platform/math/Vector3.h"

namespace platform {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

// What OnCollisionEnter tells the receiver about the contact with `collider`. The normal points
// from the other collider towards the receiver; relativeVelocity is the other's velocity minus the
// receiver's at the moment of impact.
struct Collision {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    Vector3 point;
    Vector3 normal;
    Vector3 relativeVelocity;

    GameObject* gameObject() const;
    Transform* transform() const;
};

}  // namespace platform
