/*
 * Gives a filter its own editable mesh by copying the shared one on demand.
 */
#include "platform/render/MeshFilter.h"

#include "platform/content/Reflection.h"

namespace platform {

std::shared_ptr<Mesh> MeshFilter::mesh() {
    // Assigning another sharedMesh breaks this match, so the next call copies that one.
    if (sharedMesh && sharedMesh == instance_) return instance_;
    instance_ = sharedMesh ? std::make_shared<Mesh>(*sharedMesh) : std::make_shared<Mesh>();
    sharedMesh = instance_;
    return instance_;
}

void MeshFilter::Reflect(TypeBuilder<MeshFilter>& r) { r.Field("sharedMesh", &MeshFilter::sharedMesh); }

}  // namespace platform
