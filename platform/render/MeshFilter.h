#pragma once
#include <memory>

#include "platform/geometry/Mesh.h"
#include "platform/scene/Component.h"

namespace platform {

template <class T>
class TypeBuilder;

// The mesh a MeshRenderer on the same object draws.
class MeshFilter : public Component {
public:
    std::shared_ptr<Mesh> sharedMesh;

    // This filter's own copy of the mesh, made on first access, for code that edits it.
    std::shared_ptr<Mesh> mesh();
    void SetMesh(std::shared_ptr<Mesh> m) { sharedMesh = std::move(m); }

    static void Reflect(TypeBuilder<MeshFilter>& r);

private:
    std::shared_ptr<Mesh> instance_;
};

}  // namespace platform
