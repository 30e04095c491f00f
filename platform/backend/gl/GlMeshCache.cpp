/*
 * Keeps one set of GPU buffers per mesh, keyed by the mesh's address. Get uploads when the entry
 * is new, belongs to another mesh or has an old revision, and stamps the frame; Collect uses that
 * stamp and the weak reference to drop entries. Pointers from Get stay valid until Collect erases
 * the entry, because unordered_map does not move its elements.
 */
#include "platform/backend/gl/GlMeshCache.h"

#include <vector>

#include "platform/render/Mesh.h"

namespace platform {
namespace {
// 3 + 3 + 4 floats, so a vertex takes 40 bytes.
constexpr int kFloats = 10;  // position, normal, colour
}  // namespace

GlMeshCache::~GlMeshCache() {
    for (auto& [mesh, g] : meshes_) Free(g);
}

const GlMesh* GlMeshCache::Get(const std::shared_ptr<const Mesh>& mesh, int frame) {
    if (!mesh) return nullptr;
    // A first request creates an empty entry, whose empty weak reference locks to null and so
    // counts as stale.
    GlMesh& g = meshes_[mesh.get()];
    // A different mesh at a freed mesh's address must not draw the old buffers.
    bool stale = g.source.lock() != mesh;
    if (!g.vao || stale || g.revision != mesh->revision()) {
        if (stale) g.source = mesh;
        Upload(g, *mesh);
    }
    g.lastUsedFrame = frame;
    return g.indexCount > 0 ? &g : nullptr;
}

void GlMeshCache::Collect(int frame) {
    // A mesh last used in frame 100 is kept through frame 700 and can go from 701 on.
    constexpr int kKeepFrames = 600;
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.source.expired() || frame - it->second.lastUsedFrame > kKeepFrames) {
            Free(it->second);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
}

void GlMeshCache::Upload(GlMesh& g, const Mesh& m) {
    g.revision = m.revision();
    // Zero until the upload is complete, so a mesh with a problem or no triangles makes Get return
    // null.
    g.indexCount = 0;
    g.boundsMin = m.boundsMin();
    g.boundsMax = m.boundsMax();
    if (!m.Problem().empty() || m.triangles().empty()) return;
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vertexBuffer);
        glGenBuffers(1, &g.indexBuffer);
    }
    const auto& v = m.vertices();
    const auto& n = m.normals();
    const auto& c = m.colors();
    std::vector<float> data;
    data.reserve(v.size() * kFloats);
    for (size_t i = 0; i < v.size(); ++i) {
        Vector3 normal = i < n.size() ? n[i] : Vector3{0, 1, 0};
        Color color = i < c.size() ? c[i] : Color::white();
        data.insert(data.end(),
                    {v[i].x, v[i].y, v[i].z, normal.x, normal.y, normal.z, color.r, color.g, color.b, color.a});
    }
    std::vector<GLuint> indices(m.triangles().begin(), m.triangles().end());
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    // The vertex array records the index buffer binding, so it has to be bound already here.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)), indices.data(),
                 GL_STATIC_DRAW);
    constexpr GLsizei stride = kFloats * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    // Locations 2 to 7 are left for the per-instance data that SceneRenderer::BindInstances
    // attaches.
    glEnableVertexAttribArray(8);
    glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    glBindVertexArray(0);
    g.indexCount = static_cast<GLsizei>(indices.size());
}

void GlMeshCache::Free(GlMesh& g) {
    if (g.vao) glDeleteVertexArrays(1, &g.vao);
    if (g.vertexBuffer) glDeleteBuffers(1, &g.vertexBuffer);
    if (g.indexBuffer) glDeleteBuffers(1, &g.indexBuffer);
    g = GlMesh{};
}

}  // namespace platform
