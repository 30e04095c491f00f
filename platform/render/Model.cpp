/*
 * Loads models and merges their node trees into scene objects. ApplyField resolves the model
 * reference, then ApplyNode walks down from each top node, reusing a child of the same name or
 * creating one. Values already set on an existing object win over the model's, except for the
 * mesh, which is always taken from the node.
 */
#include "platform/render/Model.h"

#include <nlohmann/json.hpp>

#include "platform/content/AssetLibrary.h"
#include "platform/content/Reflection.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"

namespace platform {

// The pointer leads into `nodes`, so it holds only while the model lives and that vector is
// unchanged.
const ModelNode* Model::Find(std::string_view path) const {
    for (const ModelNode& n : nodes)
        if (n.path == path) return &n;
    return nullptr;
}

std::shared_ptr<Asset> Model::Load(const AssetRequest& request) {
    if (!request.bytes) return nullptr;
    // Only the exact lower-case ending ".glb" selects the binary reader.
    bool binary = request.file.size() >= 4 && request.file.compare(request.file.size() - 4, 4, ".glb") == 0;
    std::string error;
    auto model = Parse(*request.bytes, binary, request.name, error);
    if (!model && request.error) request.error("", error);
    return model;
}

namespace {

// Looks one level down and takes the first child with that name.
Transform* DirectChild(Transform* parent, const std::string& name) {
    for (Transform* c : parent->children())
        if (c->gameObject()->name() == name) return c;
    return nullptr;
}

// `self` is set only for a top node that stands for the object itself; the search under `parent`
// is then skipped.
void ApplyNode(const Model& model, int index, Transform* parent, const std::string& modelRef, LoadContext& context,
               const std::string& jsonPath, Transform* self = nullptr) {
    const ModelNode& node = model.nodes[static_cast<size_t>(index)];
    Transform* t = self ? self : DirectChild(parent, node.name);
    GameObject* go = nullptr;
    if (t) {
        go = t->gameObject();
    } else {
        go = parent->gameObject()->scene()->CreateGameObject(node.name, parent);
        // A part the content does not list sees what its parent sees (cameras cull by layer).
        go->SetLayer(parent->gameObject()->layer());
        // The node's pose is given to new objects only, so a pose set in the content survives.
        go->transform()->SetLocalPosition(node.position);
        go->transform()->SetLocalRotation(node.rotation);
        go->transform()->SetLocalScale(node.scale);
    }
    if (node.mesh) {
        auto* filter = go->GetComponent<MeshFilter>();
        if (!filter) filter = go->AddComponent<MeshFilter>();
        filter->sharedMesh = node.mesh;
        // An object that already has a renderer keeps its materials, and the node's material isn't
        // even loaded.
        if (!go->GetComponent<MeshRenderer>()) {
            if (node.material.empty()) {
                context.Error(jsonPath, "node \"" + node.path + "\" of " + modelRef +
                                            " has a mesh but no material name to draw it with");
            } else {
                auto material = std::dynamic_pointer_cast<Material>(
                    context.LoadAsset(Material::kAssetKind, node.material, jsonPath));
                // The renderer is added even if the material fails to load; it then gets no
                // materials from here.
                auto* renderer = go->AddComponent<MeshRenderer>();
                if (material) renderer->SetSharedMaterials({material});
            }
        }
    }
    // Children go under the object just found or made, so matching by name restarts at each level.
    for (int c : node.children) ApplyNode(model, c, go->transform(), modelRef, context, jsonPath);
}

}  // namespace

void Model::ApplyField(GameObject& go, const nlohmann::json& value, LoadContext& context, const std::string& jsonPath) {
    std::string name = reflection_detail::AssetReferenceName(value, kAssetKind, context, jsonPath);
    if (name.empty()) return;
    auto model = std::dynamic_pointer_cast<Model>(context.LoadAsset(kAssetKind, name, jsonPath));
    if (!model) return;
    // A top node named as the object itself is the object (exporters write one root node).
    for (int r : model->roots) {
        bool self = model->nodes[static_cast<size_t>(r)].name == go.name();
        ApplyNode(*model, r, go.transform(), value.get<std::string>(), context, jsonPath,
                  self ? go.transform() : nullptr);
    }
}

}  // namespace platform
