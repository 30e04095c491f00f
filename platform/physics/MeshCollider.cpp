#include "platform/physics/MeshCollider.h"

#include "platform/content/Reflection.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Scene.h"

namespace platform {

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

void MeshCollider::ShapeParameters(float out[4]) const {
    out[0] = static_cast<float>(meshVersion_), out[1] = out[2] = out[3] = 0;
}

void MeshCollider::Reflect(TypeBuilder<MeshCollider>& r) {
    r.Field("vertices", &MeshCollider::vertices).Field("triangles", &MeshCollider::triangles);
}

}  // namespace platform
