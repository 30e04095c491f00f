/*
 * Serves single meshes out of model assets and lays a model's node tree over a scene object. Nodes
 * sit in one flat vector and refer to their children by index, so both lookup and tree building
 * work on that vector. Applying a model first walks down from the roots, reusing or creating
 * objects and giving them meshes; a second walk over the object's children then reports painted
 * parts left without a model mesh. That order matters, because the second walk reads what the
 * first assigned.
 */
#include "platform/render/Model.h"

#include <nlohmann/json.hpp>
#include <set>

#include "platform/content/AssetLibrary.h"
#include "platform/content/AssetRequestContext.h"
#include "platform/content/Reflection.h"
#include "platform/geometry/Mesh.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"

namespace platform {

// Scans in order, so the first of two equal paths wins. The result points into `nodes` and is
// invalidated if that vector reallocates.
const ModelNode* Model::Find(std::string_view path) const {
    for (const ModelNode& n : nodes)
        if (n.path == path) return &n;
    return nullptr;
}

std::shared_ptr<Asset> Model::LoadMesh(const AssetRequest& request) {
    // The first '#' splits the name: "Tank#Body/Gun" asks model "Tank" for the node at path
    // "Body/Gun". A name without '#' is loaded as a plain mesh.
    if (size_t hash = request.name.find('#'); hash != std::string::npos) {
        std::string modelName = request.name.substr(0, hash), node = request.name.substr(hash + 1);
        AssetRequestContext ctx(request);
        auto model = std::dynamic_pointer_cast<Model>(ctx.LoadAsset(Model::kAssetKind, modelName, ""));
        if (!model) return nullptr;
        const ModelNode* found = model->Find(node);
        if (!found || !found->mesh) {
            ctx.Error("", "model \"" + modelName + "\" has no node \"" + node + "\" with a mesh");
            return nullptr;
        }
        // The mesh is shared with the node, not copied, so an edit to it shows wherever that
        // node's mesh is used.
        return found->mesh;
    }
    return Mesh::Load(request);
}

std::shared_ptr<Asset> Model::Load(const AssetRequest& request) {
    if (!request.bytes) return nullptr;
    // The size test comes first because subtracting 4 from a shorter length would wrap around and
    // make compare throw. The match is case-sensitive.
    bool binary = request.file.size() >= 4 && request.file.compare(request.file.size() - 4, 4, ".glb") == 0;
    std::string error;
    auto model = Parse(*request.bytes, binary, request.name, error);
    if (!model && request.error) request.error("", error);
    return model;
}

namespace {

Transform* DirectChild(Transform* parent, const std::string& name) {
    for (Transform* c : parent->children())
        if (c->gameObject()->name() == name) return c;
    return nullptr;
}

// Dresses one node's object, then recurses. `self`, when given, is used in place of a child looked
// up by name; the recursion leaves it null, so deeper nodes are matched by name under their
// parent.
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
        // The pose is set on new objects alone; one that was already there keeps its own.
        go->transform()->SetLocalPosition(node.position);
        go->transform()->SetLocalRotation(node.rotation);
        go->transform()->SetLocalScale(node.scale);
    }
    if (node.mesh) {
        auto* filter = go->GetComponent<MeshFilter>();
        if (!filter) filter = go->AddComponent<MeshFilter>();
        // Replaces whatever mesh the filter held, such as a placeholder.
        filter->sharedMesh = node.mesh;
        // An existing renderer is left untouched, which is how a part keeps the materials its
        // content gave it.
        if (!go->GetComponent<MeshRenderer>()) {
            if (node.material.empty()) {
                context.Error(jsonPath, "node \"" + node.path + "\" of " + modelRef +
                                            " has a mesh but no material name to draw it with");
            } else {
                auto material = std::dynamic_pointer_cast<Material>(
                    context.LoadAsset(Material::kAssetKind, node.material, jsonPath));
                auto* renderer = go->AddComponent<MeshRenderer>();
                // If the material did not load, the renderer stays, with no materials set.
                if (material) renderer->SetSharedMaterials({material});
            }
        }
    }
    for (int c : node.children) ApplyNode(model, c, go->transform(), modelRef, context, jsonPath);
}

// A part painted with one of the model's materials is there to wear one of its meshes: were the
// model to lose that node, the part would silently show the placeholder it was built with.
void CheckPaintedPart(const std::set<std::string>& slots, Transform* t, const std::string& path,
                      const std::string& modelRef, LoadContext& context, const std::string& jsonPath) {
    GameObject* go = t->gameObject();
    auto* renderer = go->GetComponent<MeshRenderer>();
    if (renderer && renderer->sharedMaterial() && slots.count(renderer->sharedMaterial()->name)) {
        auto* filter = go->GetComponent<MeshFilter>();
        // A '#' in the mesh name, the separator LoadMesh splits on, is taken as the mark of a mesh
        // from a model.
        bool dressed = filter && filter->sharedMesh && filter->sharedMesh->name.find('#') != std::string::npos;
        if (!dressed)
            context.Error(jsonPath,
                          modelRef + " has no node \"" + path +
                              "\" with a mesh for the part painted with material:" + renderer->sharedMaterial()->name);
    }
}

// `path` is the part's path in the model: a child's name first (the object itself is a top node
// of its own name).
void CheckPaintedParts(const std::set<std::string>& slots, Transform* t, const std::string& path,
                       const std::string& modelRef, LoadContext& context, const std::string& jsonPath) {
    CheckPaintedPart(slots, t, path, modelRef, context, jsonPath);
    for (Transform* c : t->children())
        CheckPaintedParts(slots, c, path + "/" + c->gameObject()->name(), modelRef, context, jsonPath);
}

}  // namespace

void Model::ApplyField(GameObject& go, const nlohmann::json& value, LoadContext& context, const std::string& jsonPath) {
    std::string name = reflection_detail::AssetReferenceName(value, kAssetKind, context, jsonPath);
    if (name.empty()) return;
    auto model = std::dynamic_pointer_cast<Model>(context.LoadAsset(kAssetKind, name, jsonPath));
    if (!model) return;
    // A top node named as the object itself is the object (exporters write one root node).
    for (int r : model->roots) {
        // On an object "Tank" with roots "Tank" and "Flag", the first dresses the object itself
        // and the second a child named "Flag".
        bool self = model->nodes[static_cast<size_t>(r)].name == go.name();
        ApplyNode(*model, r, go.transform(), value.get<std::string>(), context, jsonPath,
                  self ? go.transform() : nullptr);
    }
    // Collects the material names of nodes that carry a mesh; parts wearing other materials are
    // not checked.
    std::set<std::string> slots;
    for (const ModelNode& n : model->nodes)
        if (n.mesh) slots.insert(n.material);
    CheckPaintedPart(slots, go.transform(), go.name(), value.get<std::string>(), context, jsonPath);
    for (Transform* c : go.transform()->children())
        CheckPaintedParts(slots, c, c->gameObject()->name(), value.get<std::string>(), context, jsonPath);
}

}  // namespace platform
