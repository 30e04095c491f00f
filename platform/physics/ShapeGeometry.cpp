/*
 * Supplies the geometry for collision and ray queries on world-space shapes: bounding boxes,
 * overlap tests, ray hits and limits on movement. Most tests first reduce the problem, taking
 * spheres and capsules as segments with a radius, and boxes as axis-aligned by moving the other
 * operand into their frame. The functions keep no state and hand back extra results through
 * reference parameters. The margin from an overlap test and the distance from Travel are both
 * upper or lower limits in world units, so they can be compared to tell whether an earlier answer
 * still holds.
 */
#include "platform/physics/ShapeGeometry.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace platform::physics_detail {
namespace {

// Compared with squared lengths and products of them, not with plain lengths.
constexpr float kParallel = 1e-8f;

Vector3 Abs(const Vector3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// Each world extent sums what the three turned half-axes add to it. Half extents (2, 1, 1) turned
// 45 degrees about y reach 0.707 * 2 + 0.707 * 1 = 2.12 along x.
Aabb BoxBounds(const Vector3& c, const Basis& b, const Vector3& h) {
    Vector3 e = Abs(b.x) * h.x + Abs(b.y) * h.y + Abs(b.z) * h.z;
    return {c - e, c + e};
}

bool SphereBox(const Vector3& c, float r, const WorldShape& box, float& margin) {
    // In the box's own frame the nearest point is a plain clamp per axis, and distances are
    // unchanged because the axes are orthonormal.
    Vector3 local = box.axes.Inverse(c - box.center);
    const Vector3& h = box.halfExtents;
    Vector3 clamped{std::clamp(local.x, -h.x, h.x), std::clamp(local.y, -h.y, h.y), std::clamp(local.z, -h.z, h.z)};
    float d2 = (local - clamped).sqrMagnitude();
    if (d2 > 0) {
        float d = std::sqrt(d2);
        margin = std::fabs(d - r);
        return d <= r;
    }
    // The centre is inside the box: it stays within r of the box until it is r past the nearest face.
    float inside = Min(Min(h.x - std::fabs(local.x), h.y - std::fabs(local.y)), h.z - std::fabs(local.z));
    // With half extents of 1, a radius of 0.5 and a centre at local x = 0.8, the nearest face is
    // 0.2 away, so the margin is 0.7.
    margin = inside + r;
    return true;
}

bool BoxBox(const WorldShape& a, const WorldShape& b) {
    // Separating axes: three face normals of each box and their nine cross products.
    float R[3][3], AbsR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            R[i][j] = Vector3::Dot(a.axes.Axis(i), b.axes.Axis(j));
            // Near-parallel edges give a cross product close to zero, where rounding alone could
            // report a gap; the small addition makes the test lean towards overlap.
            AbsR[i][j] = std::fabs(R[i][j]) + 1e-6f;
        }
    Vector3 tw = b.center - a.center;
    float t[3] = {Vector3::Dot(tw, a.axes.x), Vector3::Dot(tw, a.axes.y), Vector3::Dot(tw, a.axes.z)};
    const float ha[3] = {a.halfExtents.x, a.halfExtents.y, a.halfExtents.z};
    const float hb[3] = {b.halfExtents.x, b.halfExtents.y, b.halfExtents.z};
    // From here on everything is in a's frame. Two boxes with half extents of 1, aligned and 3
    // apart along x, fail at once because 3 > 1 + 1.
    for (int i = 0; i < 3; ++i) {
        float rb = hb[0] * AbsR[i][0] + hb[1] * AbsR[i][1] + hb[2] * AbsR[i][2];
        if (std::fabs(t[i]) > ha[i] + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        float ra = ha[0] * AbsR[0][j] + ha[1] * AbsR[1][j] + ha[2] * AbsR[2][j];
        if (std::fabs(t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j]) > ra + hb[j]) return false;
    }
    // Boxes can also be kept apart edge to edge, which no face normal reveals. The cross products
    // are not normalised, since both sides of the comparison scale alike.
    for (int i = 0; i < 3; ++i) {
        int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            float ra = ha[i1] * AbsR[i2][j] + ha[i2] * AbsR[i1][j];
            float rb = hb[j1] * AbsR[i][j2] + hb[j2] * AbsR[i][j1];
            if (std::fabs(t[i2] * R[i1][j] - t[i1] * R[i2][j]) > ra + rb) return false;
        }
    }
    return true;
}

bool SphereLike(const WorldShape& s) { return s.kind == ShapeKind::Sphere || s.kind == ShapeKind::Capsule; }

// Spheres are capsules with both ends at the centre.
void Segment(const WorldShape& s, Vector3& p, Vector3& q) {
    if (s.kind == ShapeKind::Sphere) {
        p = q = s.center;
    } else {
        p = s.p0;
        q = s.p1;
    }
}

}  // namespace

// Expects a unit quaternion; another length would give axes that are not orthonormal, and Inverse
// relies on them being so. A quarter turn about y (y = w = 0.707) sends local x to (0, 0, -1).
Basis Basis::FromRotation(const Quaternion& q) {
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z, wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    Basis b;
    b.x = {1 - 2 * (yy + zz), 2 * (xy + wz), 2 * (xz - wy)};
    b.y = {2 * (xy - wz), 1 - 2 * (xx + zz), 2 * (yz + wx)};
    b.z = {2 * (xz + wy), 2 * (yz - wx), 1 - 2 * (xx + yy)};
    return b;
}

Aabb BoundsOf(const WorldShape& s) {
    switch (s.kind) {
        case ShapeKind::Sphere: {
            Vector3 r{s.radius, s.radius, s.radius};
            return {s.center - r, s.center + r};
        }
        case ShapeKind::Box:
            return BoxBounds(s.center, s.axes, s.halfExtents);
        case ShapeKind::Capsule: {
            Vector3 r{s.radius, s.radius, s.radius};
            return Aabb::Union({s.p0 - r, s.p0 + r}, {s.p1 - r, s.p1 + r});
        }
        case ShapeKind::Mesh: {
            // The vertices need not be centred on the transform, so the middle of their bounds is
            // scaled and turned as well. Abs on the half size keeps it positive under a mirroring
            // scale.
            Vector3 lc = Vector3::Scale((s.meshLocalBounds.min + s.meshLocalBounds.max) * 0.5f, s.scale);
            Vector3 lh = Abs(Vector3::Scale((s.meshLocalBounds.max - s.meshLocalBounds.min) * 0.5f, s.scale));
            return BoxBounds(s.center + s.axes * lc, s.axes, lh);
        }
    }
    return {};
}

Vector3 ClosestPointOnSegment(const Vector3& p, const Vector3& a, const Vector3& b) {
    Vector3 ab = b - a;
    float len2 = ab.sqrMagnitude();
    // A segment of almost no length would divide by nearly zero, and either end will do as the
    // answer.
    if (len2 <= kParallel) return a;
    float t = std::clamp(Vector3::Dot(p - a, ab) / len2, 0.0f, 1.0f);
    return a + ab * t;
}

// Finds the parameters s and t, each in 0..1, of the nearest points on the two segments. It solves
// for the infinite lines first, then clamps; segments of almost no length are treated as points,
// which is how spheres arrive here.
float SegmentSegmentDistanceSq(const Vector3& p1, const Vector3& q1, const Vector3& p2, const Vector3& q2) {
    Vector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    float a = d1.sqrMagnitude(), e = d2.sqrMagnitude(), f = Vector3::Dot(d2, r);
    float s = 0, t = 0;
    if (a <= kParallel && e <= kParallel) return r.sqrMagnitude();
    if (a <= kParallel) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        float c = Vector3::Dot(d1, r);
        if (e <= kParallel) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            float b = Vector3::Dot(d1, d2), denom = a * e - b * b;
            // Parallel lines have no single nearest pair, so s starts at 0 and t is worked out
            // from it.
            s = denom > kParallel ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            // Clamping t moves the point on the second segment, so the best s must be found again
            // for that end.
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1) {
                t = 1;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    return ((p1 + d1 * s) - (p2 + d2 * t)).sqrMagnitude();
}

// Box against box leaves margin at 0 because the axis test yields only yes or no. For two spheres
// of radius 0.5 with centres 3 apart, the margin is |3 - 1| = 2.
bool FastOverlap(const WorldShape& a, const WorldShape& b, bool& handled, float& margin) {
    handled = true;
    margin = 0;
    if (SphereLike(a) && SphereLike(b)) {
        Vector3 pa, qa, pb, qb;
        Segment(a, pa, qa);
        Segment(b, pb, qb);
        float r = a.radius + b.radius;
        float d = std::sqrt(SegmentSegmentDistanceSq(pa, qa, pb, qb));
        margin = std::fabs(d - r);
        return d <= r;
    }
    if (a.kind == ShapeKind::Sphere && b.kind == ShapeKind::Box) return SphereBox(a.center, a.radius, b, margin);
    if (a.kind == ShapeKind::Box && b.kind == ShapeKind::Sphere) return SphereBox(b.center, b.radius, a, margin);
    if (a.kind == ShapeKind::Box && b.kind == ShapeKind::Box) return BoxBox(a, b);
    handled = false;
    return false;
}

float Travel(const WorldShape& before, const WorldShape& after) {
    switch (after.kind) {
        case ShapeKind::Sphere:
            return (after.center - before.center).magnitude();
        case ShapeKind::Box: {
            float turn = 0;
            if (!(before.rotation == after.rotation)) {
                // The absolute value is needed because q and -q are the same rotation. No point
                // lies farther from the centre than the half diagonal, so angle times that length
                // bounds the arc; the small addition covers rounding in acos near 1.
                float dot = std::fabs(before.rotation.x * after.rotation.x + before.rotation.y * after.rotation.y +
                                      before.rotation.z * after.rotation.z + before.rotation.w * after.rotation.w);
                turn = 2.0f * std::acos(Min(dot, 1.0f)) * after.halfExtents.magnitude() + 1e-5f;
            }
            return (after.center - before.center).magnitude() + turn;
        }
        case ShapeKind::Capsule:
            // Points between the ends move by a blend of the two end movements, so the larger one
            // bounds them all.
            return Max((after.p0 - before.p0).magnitude(), (after.p1 - before.p1).magnitude());
        case ShapeKind::Mesh:
            // No bound is worked out for a mesh, so infinity keeps any finite margin from covering
            // its movement.
            return INFINITY;
    }
    return INFINITY;
}

// Needs a unit direction, because the quadratic leaves out its leading term. From 5 away, aimed at
// the centre of a sphere of radius 1: cc = 24, b = -5, disc = 1, so t = 4. On a miss, hit is left
// untouched.
bool RaySphere(const Vector3& o, const Vector3& d, float maxDistance, const Vector3& c, float r, RayHitInfo& hit) {
    Vector3 m = o - c;
    float cc = m.sqrMagnitude() - r * r;
    if (cc <= 0) return false;
    float b = Vector3::Dot(m, d);
    if (b > 0) return false;
    float disc = b * b - cc;
    if (disc < 0) return false;
    float t = -b - std::sqrt(disc);
    if (t < 0) t = 0;
    if (t > maxDistance) return false;
    hit.distance = t;
    hit.normal = (m + d * t).normalized();
    return true;
}

bool RayBox(const Vector3& o, const Vector3& d, float maxDistance, const WorldShape& box, RayHitInfo& hit) {
    Vector3 lo = box.axes.Inverse(o - box.center), ld = box.axes.Inverse(d);
    float tNear = -INFINITY, tFar = INFINITY;
    int axis = -1;
    bool inside = true;
    for (int i = 0; i < 3; ++i) {
        float h = box.halfExtents[i], oi = lo[i], di = ld[i];
        if (std::fabs(oi) > h) inside = false;
        // A ray parallel to this pair of faces can't cross them, so it either misses outright or
        // the axis sets no limit.
        if (std::fabs(di) < 1e-12f) {
            if (std::fabs(oi) > h) return false;
            continue;
        }
        float t1 = (-h - oi) / di, t2 = (h - oi) / di;
        if (t1 > t2) std::swap(t1, t2);
        // The last pair of faces entered is where the ray meets the box, so its axis gives the
        // normal. From local x = -3 along +x with a half extent of 1, entry is at 2, exit at 4,
        // and the normal is -x.
        if (t1 > tNear) {
            tNear = t1;
            axis = i;
        }
        tFar = std::min(tFar, t2);
        if (tNear > tFar) return false;
    }
    if (inside || axis < 0 || tNear < 0 || tNear > maxDistance) return false;
    hit.distance = tNear;
    hit.normal = box.axes.Axis(axis) * (ld[axis] > 0 ? -1.0f : 1.0f);
    return true;
}

bool RayCapsule(const Vector3& o, const Vector3& d, float maxDistance, const WorldShape& cap, RayHitInfo& hit) {
    float r = cap.radius;
    if ((o - ClosestPointOnSegment(o, cap.p0, cap.p1)).sqrMagnitude() <= r * r) return false;
    bool found = false;
    RayHitInfo best;
    // Starting from the limit lets each later test accept only hits at least as near as the best
    // so far.
    best.distance = maxDistance;
    RayHitInfo h;
    // Whole spheres are tested at the ends. Where a ray meets the half buried in the capsule, it
    // has already crossed the side, and that nearer hit wins below.
    if (RaySphere(o, d, best.distance, cap.p0, r, h)) best = h, found = true;
    if (RaySphere(o, d, best.distance, cap.p1, r, h)) best = h, found = true;
    Vector3 ab = cap.p1 - cap.p0, ao = o - cap.p0;
    float dd = ab.sqrMagnitude();
    if (dd > kParallel) {
        float m = Vector3::Dot(ao, ab), n = Vector3::Dot(d, ab);
        // The cylinder equation is multiplied through by dd, which saves normalising the axis. For
        // the same reason s runs from 0 to dd rather than 0 to 1, and values outside that lie
        // beyond the ends.
        float a = dd - n * n, k = ao.sqrMagnitude() - r * r, c = dd * k - m * m, b = dd * Vector3::Dot(ao, d) - n * m;
        float disc = b * b - a * c;
        // When a is near zero the ray runs along the axis, so only the end spheres can be hit.
        if (a > kParallel && disc >= 0) {
            float t = (-b - std::sqrt(disc)) / a;
            float s = m + t * n;
            if (t >= 0 && t <= best.distance && s >= 0 && s <= dd) {
                Vector3 p = o + d * t;
                best.distance = t;
                best.normal = (p - (cap.p0 + ab * (s / dd))).normalized();
                found = true;
            }
        }
    }
    if (found) hit = best;
    return found;
}

}  // namespace platform::physics_detail
