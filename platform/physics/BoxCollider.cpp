/*
 * Turns a box's local size and a given pose into a world-space shape, and hands out the raw size
 * for change detection and for content.
 */
#include "platform/physics/BoxCollider.h"

#include <cmath>

#include "platform/content/Reflection.h"

namespace platform {

physics_detail::WorldShape BoxCollider::WorldShapeAt(const Vector3& position, const Quaternion& rotation,
                                                     const Vector3& scale) const {
    physics_detail::WorldShape s;
    s.kind = physics_detail::ShapeKind::Box;
    s.center = WorldCenter(position, rotation, scale);
    s.rotation = rotation;
    s.axes = physics_detail::Basis::FromRotation(rotation);
    Vector3 h = Vector3::Scale(scale, size) * 0.5f;
    // Mirrored scales make h negative, so the sign is dropped: scale (-2, 1, 1) with size (1, 1,
    // 1) gives h.x = -1, stored as 1.
    s.halfExtents = {std::fabs(h.x), std::fabs(h.y), std::fabs(h.z)};
    return s;
}

void BoxCollider::ShapeParameters(float out[4]) const { out[0] = size.x, out[1] = size.y, out[2] = size.z, out[3] = 0; }

void BoxCollider::Reflect(TypeBuilder<BoxCollider>& r) { r.Field("size", &BoxCollider::size); }

}  // namespace platform
