#pragma once
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/Asset.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace platform {

struct AssetRequest;
class GameObject;
class LoadContext;
class Mesh;

// One node of a model, already in the engine's left-handed space.
struct ModelNode {
    std::string name;
    std::string path;  // from the model's top, "Model/Head"
    Vector3 position;
    Quaternion rotation;
    Vector3 scale{1, 1, 1};
    std::shared_ptr<Mesh> mesh;  // null for a node that only groups others
    std::string material;        // the material slot: the content material "material:<name>"
    std::vector<int> children;
};

// A glTF 2.0 model (content/models/NAME.glb or .gltf): its node tree, each node's mesh with its
// vertex colours, and the material slot each mesh is drawn with.
class Model : public Asset {
public:
    static constexpr const char* kAssetKind = "model";

    std::vector<ModelNode> nodes;
    std::vector<int> roots;  // the nodes of the file's scene

    // The node at a slash-separated path of names from the model's top; null if none.
    const ModelNode* Find(std::string_view path) const;

    // Reads a .glb (`binary`) or a .gltf with its buffers embedded. glTF is right-handed and the
    // engine left-handed: x is mirrored, the winding reversed and the rotations turned to match.
    // Null with `error` set when the file is broken or asks for what the game cannot draw.
    static std::shared_ptr<Model> Parse(const std::string& bytes, bool binary, const std::string& name,
                                        std::string& error);
    static std::shared_ptr<Asset> Load(const AssetRequest& request);

    // An object's "model" field: the model's top nodes become the object's children, matched by
    // name (a top node named as the object is the object itself). An existing child keeps its pose, components and
    // materials and gets the node's mesh; a node without a matching child becomes a new child with the node's pose,
    // drawn with the node's material slot.
    static void ApplyField(GameObject& go, const nlohmann::json& value, LoadContext& context,
                           const std::string& jsonPath);
};

}  // namespace platform
