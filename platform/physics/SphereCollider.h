#pragma once
#include "platform/physics/Collider.h"

namespace platform {

// The radius scales with the largest of the transform's three scale factors.
class SphereCollider : public Collider {
public:
    float radius = 0.5f;

    physics_detail::WorldShape WorldShapeAt(const Vector3& position, const Quaternion& rotation,
                                            const Vector3& scale) const override;
    void ShapeParameters(float out[4]) const override;
    static void Reflect(TypeBuilder<SphereCollider>& r);
};

}  // namespace platform
