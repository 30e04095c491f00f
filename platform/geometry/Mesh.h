#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/Asset.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace platform {

struct AssetRequest;

enum class PrimitiveType { Cube, Sphere, Cylinder, Capsule, Plane, Cone };

// Triangles over shared vertices with one UV set. Front faces wind clockwise seen from outside
// (left-handed), so Cross(b - a, c - a) points out of the surface.
class Mesh : public Asset {
public:
    static constexpr const char* kAssetKind = "mesh";

    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<Vector3>& normals() const { return normals_; }
    const std::vector<Vector2>& uv() const { return uv_; }
    const std::vector<int>& triangles() const { return triangles_; }
    // One colour per vertex, or none (then every vertex is white).
    const std::vector<Color>& colors() const { return colors_; }
    int vertexCount() const { return static_cast<int>(vertices_.size()); }

    void SetVertices(std::vector<Vector3> v);
    void SetNormals(std::vector<Vector3> n);
    void SetUV(std::vector<Vector2> uv);
    void SetColors(std::vector<Color> c);
    // Three indices per triangle.
    void SetTriangles(std::vector<int> t);
    void Clear();

    // Each vertex gets the area-weighted mean of the normals of the triangles that use it.
    // Triangles with an index out of range are skipped.
    void RecalculateNormals();
    // Why the mesh can't be drawn (empty when it can): index ranges, counts.
    std::string Problem() const;

    Vector3 boundsMin() const;
    Vector3 boundsMax() const;
    // Grows with every change, so a renderer knows when to upload again.
    uint64_t revision() const { return revision_; }

    // The usual primitive sizes: cube 1 x 1 x 1, sphere of diameter 1, cylinder and capsule 2 high
    // with radius 0.5, plane 10 x 10 facing +y, cone 1 high with base radius 0.5; all centred.
    static std::shared_ptr<Mesh> CreatePrimitive(PrimitiveType type);
    // "cube", "sphere", "cylinder", "capsule", "plane", "cone".
    static bool PrimitiveFromName(std::string_view name, PrimitiveType& out);

    // A built-in primitive by name, or content/meshes/NAME.json
    // { "vertices": [[x,y,z]...], "triangles": [...], "uv": [[u,v]...], "normals" and
    // "colors" ([[r,g,b,a]...], one per vertex) optional }.
    static std::shared_ptr<Asset> Load(const AssetRequest& request);

private:
    std::vector<Vector3> vertices_, normals_;
    std::vector<Vector2> uv_;
    std::vector<Color> colors_;
    std::vector<int> triangles_;
    uint64_t revision_ = 0;
};

}  // namespace platform
