/*
 * Answers ray and sphere questions against the colliders' present shapes. Both searches first
 * bring changed colliders in line through SyncIfChanged, then let the grids offer candidates from
 * the layers in the mask and settle each with an exact shape test. The ray search keeps the
 * nearest hit; the sphere search lists every overlap it finds.
 */
#include <cmath>

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

using namespace physics_detail;

namespace {

constexpr float kFarthest = 1e30f;

// Where the ray leaves a box, so a mesh is tested along a finite segment.
float ExitDistance(const Aabb& b, const Vector3& o, const Vector3& d) {
    float far = kFarthest;
    // Each axis is left at the larger of its two crossings, and the box at the smallest of those:
    // from (-1, 1, 1) along +x through a box from 0 to 2, the crossings are 1 and 3, so the exit
    // is 3.
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(d[i]) < 1e-12f) continue;
        float t1 = (b.min[i] - o[i]) / d[i], t2 = (b.max[i] - o[i]) / d[i];
        far = std::fmin(far, std::fmax(t1, t2));
    }
    return far;
}

}  // namespace

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                           RaycastHit& hit) {
    Vector3 d = direction.normalized();
    if (d.sqrMagnitude() == 0 || !(maxDistance > 0)) return false;
    SyncIfChanged();
    float reach = std::fmin(maxDistance, kFarthest);
    int best = -1;
    RayHitInfo bestHit;
    // The callback returns the reach that remains: maxT after a miss, the hit's distance after a
    // hit, so a later shape must be at least as near to replace the best.
    RayCastGrids(origin, d, reach, static_cast<uint32_t>(layerMask), [&](uint32_t item, float maxT) {
        const ColliderProxy& p = colliders_[item];
        if (!p.alive) return maxT;
        RayHitInfo h;
        bool ok = false;
        const WorldShape& s = p.shape;
        switch (s.kind) {
            case ShapeKind::Sphere:
                ok = RaySphere(origin, d, maxT, s.center, s.radius, h);
                break;
            case ShapeKind::Box:
                ok = RayBox(origin, d, maxT, s, h);
                break;
            case ShapeKind::Capsule:
                ok = RayCapsule(origin, d, maxT, s, h);
                break;
            case ShapeKind::Mesh: {
                if (s.mesh < 0) break;
                // One unit past the box keeps a face on its far side within the segment despite
                // rounding: an exit at 3 with maxT 10 gives 4.
                float segment = std::fmin(maxT, ExitDistance(p.bounds, origin, d) + 1.0f);
                if (!(segment > 0)) break;
                Quaternion inv = Quaternion::Inverse(s.rotation);
                auto toLocal = [&](const Vector3& w) {
                    Vector3 l = inv * (w - s.center);
                    return Vector3{l.x / s.scale.x, l.y / s.scale.y, l.z / s.scale.z};
                };
                float fraction = 1;
                Vector3 n;
                if (backend_->RaycastMesh(s.mesh, toLocal(origin), toLocal(origin + d * segment), fraction, n)) {
                    // The mapping to local space keeps proportions along a line, so the fraction
                    // holds in world space too: 0.5 of a segment of 4 is 2.
                    h.distance = fraction * segment;
                    // A normal takes the inverse of the scale, or uneven scaling would tilt it off
                    // the surface.
                    Vector3 wn = (s.rotation * Vector3{n.x / s.scale.x, n.y / s.scale.y, n.z / s.scale.z}).normalized();
                    h.normal = Vector3::Dot(wn, d) > 0 ? -wn : wn;
                    ok = h.distance <= maxT;
                }
                break;
            }
        }
        if (!ok || h.distance > maxT || p.collider->destroyed()) return maxT;
        best = static_cast<int>(item);
        bestHit = h;
        return h.distance;
    });
    if (best < 0) return false;
    hit.collider = colliders_[static_cast<size_t>(best)].collider;
    hit.distance = bestHit.distance;
    hit.point = origin + d * bestHit.distance;
    hit.normal = bestHit.normal;
    return true;
}

int PhysicsWorld::OverlapSphere(const Vector3& center, float radius, int layerMask, std::vector<Collider*>& results) {
    results.clear();
    SyncIfChanged();
    WorldShape sphere;
    sphere.kind = ShapeKind::Sphere;
    sphere.center = center;
    sphere.radius = std::fabs(radius);
    Aabb box = BoundsOf(sphere);
    Query(SpatialGrid::RangeOf(box), static_cast<uint32_t>(layerMask), [&](uint32_t item) {
        const ColliderProxy& p = colliders_[item];
        if (!p.collider || p.collider->destroyed() || !p.bounds.Overlaps(box)) return;
        float margin;
        if (ShapesOverlap(sphere, p.shape, margin)) results.push_back(p.collider);
    });
    return static_cast<int>(results.size());
}

}  // namespace platform
