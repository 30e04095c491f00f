#pragma once
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace platform {

template <class T>
class TypeBuilder;
class Rigidbody;
class PhysicsWorld;

// A ragdoll joint (ball and socket with a swing cone and a twist range) between the body on this
// object and `connectedBody` (or the world when none). The limits are in degrees, relative to the
// pose the two bodies have when the joint first acts; `axis` is the twist axis and `swingAxis` the
// first swing axis, both in this object's local space, as is `anchor`.
class CharacterJoint : public Component {
public:
    Ref<Rigidbody> connectedBody;
    Vector3 anchor;
    Vector3 axis{1, 0, 0};
    Vector3 swingAxis{0, 1, 0};
    float lowTwistLimit = -20.0f;
    float highTwistLimit = 70.0f;
    float swing1Limit = 40.0f;
    float swing2Limit = 40.0f;
    bool enableCollision = false;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    static void Reflect(TypeBuilder<CharacterJoint>& r);

private:
    friend class PhysicsWorld;
    int slot_ = -1;
};

}  // namespace platform
