/*
 * Adds a box's size to Collider, which supplies the center and the registration with the physics
 * world.
 */
#pragma once
#include "platform/physics/Collider.h"

namespace platform {

class BoxCollider : public Collider {
public:
    // Full edge lengths before scaling, not half extents.
    Vector3 size{1, 1, 1};

    physics_detail::WorldShape WorldShapeAt(const Vector3& position, const Quaternion& rotation,
                                            const Vector3& scale) const override;
    void ShapeParameters(float out[4]) const override;
    static void Reflect(TypeBuilder<BoxCollider>& r);
};

}  // namespace platform
