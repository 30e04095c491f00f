/*
 * Finds the mesh through the MeshFilter on the same object at each call, and turns its local box
 * into a world box.
 */
#include "platform/render/MeshRenderer.h"

#include <algorithm>

#include "platform/content/Reflection.h"
#include "platform/render/MeshFilter.h"
#include "platform/scene/GameObject.h"

namespace platform {

const Mesh* MeshRenderer::drawnMesh() const {
    const MeshFilter* f = gameObject()->GetComponent<MeshFilter>();
    return f ? f->sharedMesh.get() : nullptr;
}

bool MeshRenderer::WorldBounds(Vector3& min, Vector3& max) const {
    const Mesh* mesh = drawnMesh();
    if (!mesh || mesh->vertices().empty()) return false;
    Vector3 lo = mesh->boundsMin(), hi = mesh->boundsMax();
    const Transform* t = transform();
    bool first = true;
    for (int corner = 0; corner < 8; ++corner) {
        // Rotation can make any corner the extreme one, so all eight are transformed. The bits of
        // the number choose the sides: corner 5 (binary 101) takes hi.x, lo.y and hi.z.
        Vector3 local{corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, corner & 4 ? hi.z : lo.z};
        Vector3 w = t->TransformPoint(local);
        if (first) {
            min = max = w;
            first = false;
        }
        min = {std::min(min.x, w.x), std::min(min.y, w.y), std::min(min.z, w.z)};
        max = {std::max(max.x, w.x), std::max(max.y, w.y), std::max(max.z, w.z)};
    }
    return true;
}

void MeshRenderer::Reflect(TypeBuilder<MeshRenderer>&) {}

}  // namespace platform
