// The built-in primitive meshes ("mesh:cube" and friends).
#include <cmath>
#include <utility>

#include "platform/geometry/Mesh.h"
#include "platform/math/Mathf.h"

namespace platform {
namespace {

// Hemisphere takes a quarter of this as its ring count, 24 / 4 = 6, so rings and columns both step
// by 15 degrees. Keep it a multiple of 4 to preserve that match.
constexpr int kSegments = 24;

// Collects the parallel vertex arrays and the index list of one mesh. Add returns the index to use
// in Triangle and Quad, and Finish moves the arrays out, so a Builder serves for a single mesh.
class Builder {
public:
    int Add(Vector3 p, Vector3 n, Vector2 uv) {
        vertices.push_back(p);
        normals.push_back(n);
        uvs.push_back(uv);
        return static_cast<int>(vertices.size()) - 1;
    }
    // Winds the triangle so that it faces `outward`.
    void Triangle(int a, int b, int c, const Vector3& outward) {
        Vector3 face = Vector3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        if (face.sqrMagnitude() < 1e-14f) return;  // the folded corner of a quad at a pole
        // Only the sign counts, so `outward` need not be unit length. Callers can pass corners in
        // either direction, and the cross product of the stored triangle's edges still points
        // outward.
        if (Vector3::Dot(face, outward) < 0) std::swap(b, c);
        triangles.insert(triangles.end(), {a, b, c});
    }
    // Corners must follow the perimeter, because the quad is split along a-c. Each half is tested
    // separately, so one may be dropped while the other stays.
    void Quad(int a, int b, int c, int d, const Vector3& outward) {
        Triangle(a, b, c, outward);
        Triangle(a, c, d, outward);
    }
    std::shared_ptr<Mesh> Finish() {
        auto mesh = std::make_shared<Mesh>();
        mesh->SetVertices(std::move(vertices));
        mesh->SetNormals(std::move(normals));
        mesh->SetUV(std::move(uvs));
        mesh->SetTriangles(std::move(triangles));
        return mesh;
    }

    std::vector<Vector3> vertices, normals;
    std::vector<Vector2> uvs;
    std::vector<int> triangles;
};

// One point of a surface of revolution around y: its radius, height and the normal's
// radial and vertical parts.
struct ProfilePoint {
    // The normal parts need not be unit length, as Lathe normalises them; v is the texture
    // coordinate shared by the whole ring.
    float radius, y, normalRadial, normalY, v;
};

Vector3 Around(float radius, float y, float angle) { return {radius * std::cos(angle), y, radius * std::sin(angle)}; }

// Rings of the profile swept around the y axis; the seam repeats its first column for the UVs.
void Lathe(Builder& b, const std::vector<ProfilePoint>& profile) {
    // Vertices already in the builder shift the indices, so a lathe can be added after other
    // parts.
    const int first = static_cast<int>(b.vertices.size());
    // 25 columns close 24 segments: the last lies where the first does but has u = 1 instead of 0,
    // so the texture does not run backwards across the final segment.
    const int columns = kSegments + 1;
    for (const ProfilePoint& p : profile)
        for (int j = 0; j < columns; ++j) {
            float angle = 2.0f * Mathf::PI * static_cast<float>(j) / kSegments;
            Vector3 n = Around(p.normalRadial, p.normalY, angle).normalized();
            b.Add(Around(p.radius, p.y, angle), n, {static_cast<float>(j) / kSegments, p.v});
        }
    // Writing the test as i + 1 < size() also copes with an empty profile, where size() - 1 would
    // wrap round to a huge number.
    for (size_t i = 0; i + 1 < profile.size(); ++i)
        for (int j = 0; j < kSegments; ++j) {
            // Rings are stored one after another. With first = 0, ring 1 and column 2 give a = 27,
            // and the point above it is up = 52.
            int a = first + static_cast<int>(i) * columns + j, up = a + columns;
            Vector3 mid = (b.vertices[a] + b.vertices[up + 1]) * 0.5f;
            // A fallback direction, pointing away from the y axis, or along it if the quad's
            // middle lies on the axis. It is used only when the normals of the two opposite
            // corners cancel out.
            Vector3 outward = mid - Vector3{0, mid.y, 0};
            if (outward.sqrMagnitude() < 1e-10f) outward = {0, mid.y, 0};
            Vector3 normal = b.normals[a] + b.normals[up + 1];
            b.Quad(a, up, up + 1, a + 1, normal.sqrMagnitude() > 1e-10f ? normal : outward);
        }
}

// A flat cap built as a fan with its own rim vertices. Sharing the side's rim would blend the
// normals and round off the edge. The sign of normalY chooses which way the cap faces.
void Disc(Builder& b, float y, float radius, float normalY) {
    Vector3 n{0, normalY, 0};
    int center = b.Add({0, y, 0}, n, {0.5f, 0.5f});
    int first = static_cast<int>(b.vertices.size());
    for (int j = 0; j <= kSegments; ++j) {
        float angle = 2.0f * Mathf::PI * static_cast<float>(j) / kSegments;
        // Places the rim on the circle inscribed in the texture: angle 0 maps to (1, 0.5).
        b.Add(Around(radius, y, angle), n, {0.5f + 0.5f * std::cos(angle), 0.5f + 0.5f * std::sin(angle)});
    }
    for (int j = 0; j < kSegments; ++j) b.Triangle(center, first + j, first + j + 1, n);
}

std::shared_ptr<Mesh> Cube() {
    Builder b;
    const Vector3 axes[3] = {Vector3::right(), Vector3::up(), Vector3::forward()};
    for (int axis = 0; axis < 3; ++axis)
        for (float side : {1.0f, -1.0f}) {
            // Each face gets four vertices of its own, 24 in all, so its normal stays flat. The
            // other two axes follow cyclically; for x they are y and z.
            Vector3 n = axes[axis] * side, t1 = axes[(axis + 1) % 3], t2 = axes[(axis + 2) % 3];
            Vector3 c = n * 0.5f;
            int q[4];
            const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
            for (int k = 0; k < 4; ++k)
                q[k] = b.Add(c + (t1 * corners[k][0] + t2 * corners[k][1]) * 0.5f, n,
                             {(corners[k][0] + 1) * 0.5f, (corners[k][1] + 1) * 0.5f});
            b.Quad(q[0], q[1], q[2], q[3], n);
        }
    return b.Finish();
}

// A 10 by 10 grid of unit cells centred on the origin, with 121 shared vertices and 200 triangles.
// It faces up only; there is no underside.
std::shared_ptr<Mesh> Plane() {
    Builder b;
    constexpr int cells = 10;
    for (int z = 0; z <= cells; ++z)
        for (int x = 0; x <= cells; ++x) {
            float u = static_cast<float>(x) / cells, v = static_cast<float>(z) / cells;
            b.Add({(u - 0.5f) * 10.0f, 0, (v - 0.5f) * 10.0f}, Vector3::up(), {u, v});
        }
    for (int z = 0; z < cells; ++z)
        for (int x = 0; x < cells; ++x) {
            // A row holds 11 vertices, so a + 11 is the next row's vertex and a + 12 the corner
            // diagonally opposite a.
            int a = z * (cells + 1) + x;
            b.Quad(a, a + 1, a + cells + 2, a + cells + 1, Vector3::up());
        }
    return b.Finish();
}

// Rings from the bottom pole to the top pole of a sphere of `radius`, its centre raised by `lift`.
void Hemisphere(std::vector<ProfilePoint>& out, float radius, float lift, bool upper, float v0, float v1) {
    constexpr int rings = kSegments / 4;
    for (int i = 0; i <= rings; ++i) {
        float t = static_cast<float>(i) / rings;
        // The lower half runs from -90 to 0 degrees and the upper from 0 to 90. Both climb, so
        // their rings can be joined into one profile.
        float theta = upper ? t * Mathf::PI * 0.5f : -Mathf::PI * 0.5f + t * Mathf::PI * 0.5f;
        out.push_back({radius * std::cos(theta), lift + radius * std::sin(theta), std::cos(theta), std::sin(theta),
                       v0 + (v1 - v0) * t});
    }
}

std::shared_ptr<Mesh> Sphere() {
    Builder b;
    std::vector<ProfilePoint> profile;
    Hemisphere(profile, 0.5f, 0, false, 0, 0.5f);
    // Both halves contain the equator with the same v of 0.5. Dropping one copy avoids a band of
    // zero height.
    profile.pop_back();
    Hemisphere(profile, 0.5f, 0, true, 0.5f, 1);
    Lathe(b, profile);
    return b.Finish();
}

std::shared_ptr<Mesh> Capsule() {
    Builder b;
    std::vector<ProfilePoint> profile;
    // Here both equators stay, at y = -0.5 and 0.5, and the band Lathe builds between them is the
    // straight side, with v from 0.25 to 0.75. The whole capsule is 2 high.
    Hemisphere(profile, 0.5f, -0.5f, false, 0, 0.25f);
    Hemisphere(profile, 0.5f, 0.5f, true, 0.75f, 1);
    Lathe(b, profile);
    return b.Finish();
}

std::shared_ptr<Mesh> Cylinder() {
    Builder b;
    // Two rings are enough for the side, from y = -1 to 1. Their normals are purely radial, and
    // the discs close the ends.
    Lathe(b, {{0.5f, -1, 1, 0, 0}, {0.5f, 1, 1, 0, 1}});
    Disc(b, 1, 0.5f, 1);
    Disc(b, -1, 0.5f, -1);
    return b.Finish();
}

// The top ring has radius 0: its 25 vertices share the tip's position but keep separate normals
// for smooth shading round the side. Triangle drops the collapsed half of each quad there, and
// only the base needs a disc.
std::shared_ptr<Mesh> Cone() {
    Builder b;
    // The slope's normal leans up by the cone's half-angle: radius 0.5 over height 1.
    Lathe(b, {{0.5f, -0.5f, 1, 0.5f, 0}, {0.0f, 0.5f, 1, 0.5f, 1}});
    Disc(b, -0.5f, 0.5f, -1);
    return b.Finish();
}

}  // namespace

// Every call builds a new mesh, so a caller who wants to share one must keep the pointer.
std::shared_ptr<Mesh> Mesh::CreatePrimitive(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Cube:
            return Cube();
        case PrimitiveType::Sphere:
            return Sphere();
        case PrimitiveType::Cylinder:
            return Cylinder();
        case PrimitiveType::Capsule:
            return Capsule();
        case PrimitiveType::Plane:
            return Plane();
        case PrimitiveType::Cone:
            return Cone();
    }
    // Reached only when `type` holds none of the listed values, such as a number cast to the enum;
    // the caller still gets a mesh, not null.
    return Cube();
}

// The match is exact and case-sensitive, on the bare name: "cube" is found, but "Cube" and
// "mesh:cube" are not. On failure `out` is left as it was.
bool Mesh::PrimitiveFromName(std::string_view name, PrimitiveType& out) {
    static const std::pair<const char*, PrimitiveType> names[] = {
        {"cube", PrimitiveType::Cube},       {"sphere", PrimitiveType::Sphere}, {"cylinder", PrimitiveType::Cylinder},
        {"capsule", PrimitiveType::Capsule}, {"plane", PrimitiveType::Plane},   {"cone", PrimitiveType::Cone}};
    for (const auto& [n, t] : names)
        if (name == n) {
            out = t;
            return true;
        }
    return false;
}

}  // namespace platform
