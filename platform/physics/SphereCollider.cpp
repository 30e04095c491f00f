/*
 * Turns a sphere collider's radius and transform into a world-space shape, and exposes the radius
 * as plain parameters and as a reflected field.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/content/Reflection.h"

namespace platform {

physics_detail::WorldShape SphereCollider::WorldShapeAt(const Vector3& position, const Quaternion& rotation,
                                                        const Vector3& scale) const {
    physics_detail::WorldShape s;
    s.kind = physics_detail::ShapeKind::Sphere;
    s.center = WorldCenter(position, rotation, scale);
    s.rotation = rotation;
    // Absolute values keep the radius from going negative under a mirrored scale: radius 0.5 with
    // scale (1, -3, 2) gives 1.5.
    s.radius = std::fabs(radius) * std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    return s;
}

void SphereCollider::ShapeParameters(float out[4]) const { out[0] = radius, out[1] = out[2] = out[3] = 0; }

void SphereCollider::Reflect(TypeBuilder<SphereCollider>& r) { r.Field("radius", &SphereCollider::radius); }

}  // namespace platform
