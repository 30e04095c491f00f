#pragma once
#include "platform/math/Vector3.h"
#include "platform/physics/ShapeGeometry.h"
#include "platform/scene/Component.h"

namespace platform {

template <class T>
class TypeBuilder;
class Rigidbody;
class PhysicsWorld;

// A volume of an object: solid (bodies collide with it) or a trigger (reports what enters it).
// Its size is in the object's local space and scales with the transform.
class Collider : public Component {
public:
    bool isTrigger = false;
    Vector3 center;

    // The body this collider moves with: the nearest enabled Rigidbody on its object or above.
    Rigidbody* attachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The volume in world space for a transform at `position`, `rotation`, `scale`.
    virtual physics_detail::WorldShape WorldShapeAt(const Vector3& position, const Quaternion& rotation,
                                                    const Vector3& scale) const = 0;
    // The size fields, so the world notices a change of size between steps.
    virtual void ShapeParameters(float out[4]) const = 0;

    static void Reflect(TypeBuilder<Collider>& r);

protected:
    Vector3 WorldCenter(const Vector3& position, const Quaternion& rotation, const Vector3& scale) const;

private:
    friend class PhysicsWorld;
    int slot_ = -1;  // place in the physics world while registered
};

}  // namespace platform
