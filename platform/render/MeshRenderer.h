#pragma once
#include "platform/render/Renderer.h"

namespace platform {

class Mesh;
template <class T>
class TypeBuilder;

// Draws the mesh of the MeshFilter on its object with its materials (one per submesh slot;
// the game's meshes have one).
class MeshRenderer : public Renderer {
public:
    // The mesh it draws, or null without a filter or mesh.
    const Mesh* drawnMesh() const;
    bool WorldBounds(Vector3& min, Vector3& max) const override;

    static void Reflect(TypeBuilder<MeshRenderer>& r);
};

}  // namespace platform
