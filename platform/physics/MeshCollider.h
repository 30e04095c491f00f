#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/geometry/Mesh.h"
#include "platform/physics/Collider.h"

namespace platform {

// A static triangle mesh (terrain, road tubes). Bodies that move with it are kinematic; a dynamic
// body ignores its mesh colliders. The triangles are those of `sharedMesh` when it is set, the same
// mesh the renderer draws, otherwise the collider's own lists from content or SetMesh.
class MeshCollider : public Collider {
public:
    std::shared_ptr<Mesh> sharedMesh;
    std::vector<Vector3> vertices;
    std::vector<int> triangles;  // three vertex indices per triangle

    const std::vector<Vector3>& meshVertices() const { return sharedMesh ? sharedMesh->vertices() : vertices; }
    const std::vector<int>& meshTriangles() const { return sharedMesh ? sharedMesh->triangles() : triangles; }
    // Takes a render mesh; a registered collider rebuilds its shape at once.
    void SetSharedMesh(std::shared_ptr<Mesh> mesh);

    // Replaces the triangles; a registered collider rebuilds its shape at the next step.
    void SetMesh(std::vector<Vector3> newVertices, std::vector<int> newTriangles);
    uint32_t meshVersion() const { return meshVersion_; }

    physics_detail::WorldShape WorldShapeAt(const Vector3& position, const Quaternion& rotation,
                                            const Vector3& scale) const override;
    void ShapeParameters(float out[4]) const override;
    static void Reflect(TypeBuilder<MeshCollider>& r);

private:
    friend class PhysicsWorld;
    uint32_t meshVersion_ = 1;
    int meshHandle_ = -1;  // the world's built mesh, or -1
    physics_detail::Aabb localBounds_;
};

}  // namespace platform
