/*
 * Builds a tube mesh along a row of points and gives the same mesh to the object's filter and
 * collider. Start first takes the points from the game manager if one is set, then GeneratePipe
 * collects their positions and BuildTube lays one ring of vertices around each and joins
 * neighbouring rings. The tube's ends stay open.
 */
#include "game/effects/PipeGeneratorFromTransforms.h"

#include <cmath>

#include "game/flow/GameManager.h"
#include "platform/content/Reflection.h"
#include "platform/geometry/Mesh.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/MeshFilter.h"
#include "platform/runtime/Debug.h"
#include "platform/scene/GameObject.h"

namespace game {

using namespace platform;

namespace {
constexpr float kPi = 3.1415927f;
}  // namespace

void PipeGeneratorFromTransforms::Start() {
    // The manager's path replaces any points already in the list, so it must be fetched before the
    // pipe is generated.
    if (gameManager) points = gameManager->CurrentPath(pathIndex);
    GeneratePipe();
}

void PipeGeneratorFromTransforms::GeneratePipe() {
    if (points.size() < 2) return;
    std::vector<Vector3> path;
    for (const Ref<Transform>& p : points)
        if (p) path.push_back(p->position());
    // Null points were skipped, which joins their neighbours directly, so the count is checked
    // again.
    if (path.size() < 2) {
        Debug::LogWarning("Not enough valid path points to generate the pipe.");
        return;
    }
    std::shared_ptr<Mesh> mesh = BuildTube(path, radius, segments);
    if (!mesh) return;
    // The rings hold the road's world positions as they are, so the pipe's own place shifts the
    // whole tube: at the origin it runs through the road, a few metres aside it runs beside it.
    if (auto* filter = GetComponent<MeshFilter>())
        filter->SetMesh(mesh);
    else
        gameObject()->AddComponent<MeshFilter>()->SetMesh(mesh);
    gameObject()->AddComponent<MeshCollider>()->SetSharedMesh(mesh);
}

std::shared_ptr<Mesh> PipeGeneratorFromTransforms::BuildTube(const std::vector<Vector3>& path, float radius,
                                                             int ringSegments) {
    const int n = static_cast<int>(path.size());
    // Two points are the least that give a direction, and they keep the division by n - 1 below
    // from being by zero.
    if (n < 2 || ringSegments < 1) return nullptr;
    const int s = ringSegments;
    std::vector<Vector3> vertices;
    std::vector<Vector2> uv;
    vertices.reserve(static_cast<size_t>(n * s));
    uv.reserve(static_cast<size_t>(n * s));
    for (int i = 0; i < n; ++i) {
        // Each ring faces the next point; the last has none and reuses the direction of the final
        // segment.
        Vector3 forward = (i < n - 1 ? path[static_cast<size_t>(i + 1)] - path[static_cast<size_t>(i)]
                                     : path[static_cast<size_t>(n - 1)] - path[static_cast<size_t>(n - 2)])
                              .normalized();
        Vector3 right = Vector3::Cross(forward, Vector3::up()).normalized();
        Vector3 up = Vector3::Cross(right, forward).normalized();
        for (int k = 0; k < s; ++k) {
            // With 8 segments, k = 2 gives a quarter turn, which puts the vertex at up times
            // radius.
            float angle = static_cast<float>(k) / static_cast<float>(s) * kPi * 2;
            vertices.push_back(path[static_cast<size_t>(i)] +
                               (right * std::cos(angle) + up * std::sin(angle)) * radius);
            uv.push_back(
                {static_cast<float>(k) / static_cast<float>(s), static_cast<float>(i) / static_cast<float>(n - 1)});
        }
    }
    std::vector<int> triangles;
    triangles.reserve(static_cast<size_t>((n - 1) * s * 6));
    for (int i = 0; i < n - 1; ++i)
        for (int k = 0; k < s; ++k) {
            // Two triangles fill each quad between rings, and the modulo closes the ring: with s =
            // 8, i = 0 and k = 7, a is 7, b 15, c 0 and d 8.
            int a = i * s + k, b = (i + 1) * s + k, c = i * s + (k + 1) % s, d = c + s;
            triangles.insert(triangles.end(), {a, b, c, c, b, d});
        }
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices(std::move(vertices));
    mesh->SetTriangles(std::move(triangles));
    mesh->SetUV(std::move(uv));
    // Normals are worked out from the triangles, so both lists must be set first.
    mesh->RecalculateNormals();
    return mesh;
}

void PipeGeneratorFromTransforms::Reflect(TypeBuilder<PipeGeneratorFromTransforms>& r) {
    r.Field("points", &PipeGeneratorFromTransforms::points)
        .Field("radius", &PipeGeneratorFromTransforms::radius)
        .Field("segments", &PipeGeneratorFromTransforms::segments)
        .Field("pathIndex", &PipeGeneratorFromTransforms::pathIndex)
        .Field("gameManager", &PipeGeneratorFromTransforms::gameManager);
}

}  // namespace game
