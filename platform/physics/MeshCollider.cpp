/*
 * Describes a triangle mesh collider to the physics world. Both setters store the new geometry and
 * raise meshVersion_ before they ask the scene's world, when there is one, for a refresh, so the
 * refresh finds the new data in place. WorldShapeAt passes the mesh on by handle and copies no
 * triangles.
 */
#include "platform/physics/MeshCollider.h"

#include "platform/content/Reflection.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Scene.h"

namespace platform {

void MeshCollider::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
    sharedMesh = std::move(mesh);
    ++meshVersion_;
    if (Scene* s = scene())
        if (PhysicsWorld* w = s->FindSystem<PhysicsWorld>()) w->RefreshCollider(*this);
}

// While sharedMesh is set these lists are stored, but meshVertices() and meshTriangles() go on
// returning the shared mesh's.
void MeshCollider::SetMesh(std::vector<Vector3> newVertices, std::vector<int> newTriangles) {
    vertices = std::move(newVertices);
    triangles = std::move(newTriangles);
    ++meshVersion_;
    if (Scene* s = scene())
        if (PhysicsWorld* w = s->FindSystem<PhysicsWorld>()) w->RefreshCollider(*this);
}

physics_detail::WorldShape MeshCollider::WorldShapeAt(const Vector3& position, const Quaternion& rotation,
                                                      const Vector3& scale) const {
    physics_detail::WorldShape s;
    s.kind = physics_detail::ShapeKind::Mesh;
    s.center = position;
    s.rotation = rotation;
    s.axes = physics_detail::Basis::FromRotation(rotation);
    s.scale = scale;
    s.mesh = meshHandle_;
    s.meshLocalBounds = localBounds_;
    return s;
}

// A new mesh or a changed one shows as a change of these numbers.
void MeshCollider::ShapeParameters(float out[4]) const {
    // A float holds integers exactly up to 2^24, so the 24-bit mask keeps neighbouring versions
    // distinct; after 16777215 the value wraps to 0.
    out[0] = static_cast<float>(meshVersion_ & 0xFFFFFF);
    out[1] = sharedMesh ? static_cast<float>(sharedMesh->revision() & 0xFFFFFF) : 0.0f;
    out[2] = static_cast<float>((reinterpret_cast<uintptr_t>(sharedMesh.get()) >> 4) & 0xFFFFFF);
    out[3] = 0;
}

void MeshCollider::Reflect(TypeBuilder<MeshCollider>& r) {
    r.Field("sharedMesh", &MeshCollider::sharedMesh)
        .Field("vertices", &MeshCollider::vertices)
        .Field("triangles", &MeshCollider::triangles);
}

}  // namespace platform
