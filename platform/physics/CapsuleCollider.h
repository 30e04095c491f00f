#pragma once
#include "platform/physics/Collider.h"

namespace platform {

// A capsule along local x, y or z (direction 0, 1, 2); `height` includes both caps.
class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;

    physics_detail::WorldShape WorldShapeAt(const Vector3& position, const Quaternion& rotation,
                                            const Vector3& scale) const override;
    void ShapeParameters(float out[4]) const override;
    static void Reflect(TypeBuilder<CapsuleCollider>& r);
};

}  // namespace platform
