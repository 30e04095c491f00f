/*
 * Holds triangle geometry as parallel arrays and builds it from JSON or a primitive's name. The
 * setters replace one array at a time without checking it against the others; Problem does that
 * check over the whole mesh. Load fills a mesh through the setters, passes on what Problem finds,
 * and computes normals when the data has none. Each setter and Clear raise the revision that tells
 * a renderer to upload again.
 */
#include "platform/geometry/Mesh.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/content/AssetRequestContext.h"

namespace platform {

// Vertices and the arrays that run parallel to them may disagree in length between setter calls,
// so call Problem only once all are set.
void Mesh::SetVertices(std::vector<Vector3> v) {
    vertices_ = std::move(v);
    ++revision_;
}
void Mesh::SetNormals(std::vector<Vector3> n) {
    normals_ = std::move(n);
    ++revision_;
}
void Mesh::SetUV(std::vector<Vector2> uv) {
    uv_ = std::move(uv);
    ++revision_;
}
void Mesh::SetColors(std::vector<Color> c) {
    colors_ = std::move(c);
    ++revision_;
}
void Mesh::SetTriangles(std::vector<int> t) {
    triangles_ = std::move(t);
    ++revision_;
}

void Mesh::Clear() {
    vertices_.clear();
    normals_.clear();
    uv_.clear();
    colors_.clear();
    triangles_.clear();
    ++revision_;
}

void Mesh::RecalculateNormals() {
    std::vector<Vector3> sum(vertices_.size());
    const int n = vertexCount();
    // Stopping at t + 2 ignores one or two leftover indices, and also copes with an empty list,
    // where subtracting from the unsigned size would wrap.
    for (size_t t = 0; t + 2 < triangles_.size(); t += 3) {
        int a = triangles_[t], b = triangles_[t + 1], c = triangles_[t + 2];
        if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
        // The cross product's length is twice the area, which weights big faces more.
        Vector3 face = Vector3::Cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
        // The sums stay unnormalised until the end, so at a shared vertex a face of area 2 (length
        // 4) counts four times as much as one of area 0.5 (length 1).
        sum[a] += face;
        sum[b] += face;
        sum[c] += face;
    }
    for (Vector3& s : sum) s.Normalize();
    SetNormals(std::move(sum));
}

// Returns the first problem found, in the order of the checks. Empty UVs, colours or normals count
// as absent, and a mesh with no data at all passes.
std::string Mesh::Problem() const {
    if (triangles_.size() % 3 != 0)
        return std::to_string(triangles_.size()) + " triangle indices is not a multiple of 3";
    for (size_t i = 0; i < triangles_.size(); ++i)
        if (triangles_[i] < 0 || triangles_[i] >= vertexCount())
            return "triangle index " + std::to_string(i) + " is " + std::to_string(triangles_[i]) + ", outside the " +
                   std::to_string(vertexCount()) + " vertices";
    if (!uv_.empty() && uv_.size() != vertices_.size())
        return std::to_string(uv_.size()) + " UVs for " + std::to_string(vertices_.size()) + " vertices";
    if (!colors_.empty() && colors_.size() != vertices_.size())
        return std::to_string(colors_.size()) + " colours for " + std::to_string(vertices_.size()) + " vertices";
    if (!normals_.empty() && normals_.size() != vertices_.size())
        return std::to_string(normals_.size()) + " normals for " + std::to_string(vertices_.size()) + " vertices";
    return {};
}

Vector3 Mesh::boundsMin() const {
    if (vertices_.empty()) return {};
    // Starting from a real vertex instead of zero matters for a mesh away from the origin: x
    // values 5 to 9 give 5, not 0.
    Vector3 lo = vertices_[0];
    for (const Vector3& v : vertices_) lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
    return lo;
}

Vector3 Mesh::boundsMax() const {
    if (vertices_.empty()) return {};
    Vector3 hi = vertices_[0];
    for (const Vector3& v : vertices_) hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
    return hi;
}

std::shared_ptr<Asset> Mesh::Load(const AssetRequest& request) {
    // Without JSON data the name must be a built-in primitive; any other name gives null.
    if (!request.data) {
        PrimitiveType type;
        return PrimitiveFromName(request.name, type) ? CreatePrimitive(type) : nullptr;
    }
    const nlohmann::json& data = *request.data;
    AssetRequestContext ctx(request);
    if (!data.is_object()) {
        ctx.Error("", "expected a mesh object { \"vertices\": ..., \"triangles\": ... }");
        return nullptr;
    }
    // A new field needs an entry here as well as a read call below, or it is reported as unknown.
    static const std::set<std::string> known{"vertices", "triangles", "uv", "normals", "colors"};
    for (auto it = data.begin(); it != data.end(); ++it)
        if (!known.count(it.key())) ctx.Error(it.key(), "unknown mesh field \"" + it.key() + "\"");
    std::vector<Vector3> vertices, normals;
    std::vector<Vector2> uv;
    std::vector<Color> colors;
    std::vector<int> triangles;
    // The type of out selects the loader, and a missing key leaves its vector empty.
    auto read = [&](const char* key, auto& out) {
        if (auto it = data.find(key); it != data.end())
            ValueTypeFor<std::decay_t<decltype(out)>>()->load(&out, *it, ctx, key);
    };
    read("vertices", vertices);
    read("triangles", triangles);
    read("uv", uv);
    read("normals", normals);
    read("colors", colors);
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices(std::move(vertices));
    mesh->SetTriangles(std::move(triangles));
    mesh->SetUV(std::move(uv));
    mesh->SetNormals(std::move(normals));
    mesh->SetColors(std::move(colors));
    if (std::string problem = mesh->Problem(); !problem.empty()) ctx.Error("", problem);
    // Runs after vertices and triangles are set, since it reads both. It also copes with a mesh
    // that Problem has just complained about, because it skips triangles with bad indices.
    if (mesh->normals().empty()) mesh->RecalculateNormals();
    return mesh;
}

}  // namespace platform
