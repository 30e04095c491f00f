#pragma once
#include <cmath>
#include <cstdint>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace platform::physics_detail {

// Branch-free min and max without the NaN rules of std::fmin, which the compiler will not inline.
inline float Min(float a, float b) { return a < b ? a : b; }
inline float Max(float a, float b) { return a > b ? a : b; }

struct Aabb {
    Vector3 min, max;

    bool Overlaps(const Aabb& o) const {
        return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y && min.z <= o.max.z &&
               max.z >= o.min.z;
    }
    bool Contains(const Aabb& o) const {
        return min.x <= o.min.x && min.y <= o.min.y && min.z <= o.min.z && max.x >= o.max.x && max.y >= o.max.y &&
               max.z >= o.max.z;
    }
    Aabb Grown(float m) const { return {{min.x - m, min.y - m, min.z - m}, {max.x + m, max.y + m, max.z + m}}; }
    float Perimeter() const {
        Vector3 d = max - min;
        return 2.0f * (d.x * d.y + d.y * d.z + d.z * d.x);
    }
    static Aabb Union(const Aabb& a, const Aabb& b) {
        return {{Min(a.min.x, b.min.x), Min(a.min.y, b.min.y), Min(a.min.z, b.min.z)},
                {Max(a.max.x, b.max.x), Max(a.max.y, b.max.y), Max(a.max.z, b.max.z)}};
    }
};

// A rotation as the world directions of the local x, y and z axes.
struct Basis {
    Vector3 x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};

    static Basis FromRotation(const Quaternion& q);
    Vector3 operator*(const Vector3& v) const { return x * v.x + y * v.y + z * v.z; }
    Vector3 Inverse(const Vector3& v) const { return {Vector3::Dot(x, v), Vector3::Dot(y, v), Vector3::Dot(z, v)}; }
    const Vector3& Axis(int i) const { return i == 0 ? x : (i == 1 ? y : z); }
};

enum class ShapeKind : uint8_t { Sphere, Box, Capsule, Mesh };

// A collider's volume in world space, as the exact tests need it.
// The fields every test reads come first, so a sphere or a box lives in its first cache line.
struct WorldShape {
    ShapeKind kind = ShapeKind::Sphere;
    float radius = 0;        // sphere, capsule
    Vector3 center;          // sphere, box: world centre; mesh: the transform's position
    Vector3 halfExtents;     // box
    Basis axes;              // box, mesh orientation
    Vector3 p0, p1;          // capsule: ends of the inner segment
    Quaternion rotation;     // the same rotation, for the backend
    Vector3 scale{1, 1, 1};  // mesh: the transform's scale
    int mesh = -1;           // mesh: the backend's handle
    Aabb meshLocalBounds;    // mesh: bounds of the unscaled vertices
};

Aabb BoundsOf(const WorldShape& s);

struct RayHitInfo {
    float distance = 0;
    Vector3 normal;
};

// Exact ray tests against primitives. A ray that starts inside a volume does not hit it.
bool RaySphere(const Vector3& o, const Vector3& d, float maxDistance, const Vector3& c, float r, RayHitInfo& hit);
bool RayBox(const Vector3& o, const Vector3& d, float maxDistance, const WorldShape& box, RayHitInfo& hit);
bool RayCapsule(const Vector3& o, const Vector3& d, float maxDistance, const WorldShape& cap, RayHitInfo& hit);

// Exact overlap tests between primitives; FastOverlap returns false in `handled` for pairs it
// leaves to the backend's general test (anything with a mesh, box against capsule). `margin` is how
// far the two shapes may move in sum before the answer can change (0 when not known).
bool FastOverlap(const WorldShape& a, const WorldShape& b, bool& handled, float& margin);
// How far any point of the shape moved from `before` to `after`, at most (same kind and size).
float Travel(const WorldShape& before, const WorldShape& after);

Vector3 ClosestPointOnSegment(const Vector3& p, const Vector3& a, const Vector3& b);
float SegmentSegmentDistanceSq(const Vector3& p1, const Vector3& q1, const Vector3& p2, const Vector3& q2);

}  // namespace platform::physics_detail
