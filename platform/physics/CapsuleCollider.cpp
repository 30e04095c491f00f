/*
 * Builds a world-space capsule, stored as a segment from p0 to p1 plus a radius, from a local
 * height, radius and axis.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/content/Reflection.h"

namespace platform {

physics_detail::WorldShape CapsuleCollider::WorldShapeAt(const Vector3& position, const Quaternion& rotation,
                                                         const Vector3& scale) const {
    int axis = std::clamp(direction, 0, 2);
    Vector3 a{std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
    // The larger scale of the two cross axes is used, since a capsule has to stay round.
    float radial = std::max(a[(axis + 1) % 3], a[(axis + 2) % 3]);
    physics_detail::WorldShape s;
    s.kind = physics_detail::ShapeKind::Capsule;
    s.center = WorldCenter(position, rotation, scale);
    s.rotation = rotation;
    s.radius = std::fabs(radius) * radial;
    // The caps are part of the height: height 2 and radius 0.5 at scale 1 give 1 - 0.5 = 0.5 on
    // each side of the center. A height below the diameter stops at 0, which leaves a sphere.
    float half = std::max(std::fabs(height) * a[axis] * 0.5f - s.radius, 0.0f);
    Vector3 local;
    local[axis] = 1;
    Vector3 dir = rotation * local;
    s.p0 = s.center - dir * half;
    s.p1 = s.center + dir * half;
    return s;
}

void CapsuleCollider::ShapeParameters(float out[4]) const {
    out[0] = radius, out[1] = height, out[2] = static_cast<float>(direction), out[3] = 0;
}

void CapsuleCollider::Reflect(TypeBuilder<CapsuleCollider>& r) {
    r.Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height)
        .Field("direction", &CapsuleCollider::direction);
}

}  // namespace platform
