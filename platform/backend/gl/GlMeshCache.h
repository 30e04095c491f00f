#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/backend/gl/Gl.h"
#include "platform/math/Vector3.h"

namespace platform {

class Mesh;

// A mesh's vertex and index buffers on the GPU, in a vertex array whose attributes 0 (position),
// 1 (normal) and 8 (vertex colour, white for meshes without) are bound; instanced draws add their own attributes to it.
struct GlMesh {
    GLuint vao = 0, vertexBuffer = 0, indexBuffer = 0;
    GLsizei indexCount = 0;
    Vector3 boundsMin, boundsMax;  // kept here: the mesh works them out from every vertex
    uint64_t revision = 0;
    std::weak_ptr<const Mesh> source;
    int lastUsedFrame = 0;
};

// Uploads meshes on first use and again when they change; frees those that are gone.
class GlMeshCache {
public:
    GlMeshCache() = default;
    ~GlMeshCache();
    GlMeshCache(const GlMeshCache&) = delete;
    GlMeshCache& operator=(const GlMeshCache&) = delete;

    // The uploaded mesh, or null when it has nothing to draw.
    const GlMesh* Get(const std::shared_ptr<const Mesh>& mesh, int frame);
    // Frees buffers of meshes that were destroyed or not drawn for a while.
    void Collect(int frame);
    size_t size() const { return meshes_.size(); }

private:
    static void Upload(GlMesh& g, const Mesh& m);
    static void Free(GlMesh& g);
    std::unordered_map<const Mesh*, GlMesh> meshes_;
};

}  // namespace platform
