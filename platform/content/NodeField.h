#pragma once
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace platform {

class GameObject;
class LoadContext;

// An object field that a module above the content layer understands (the renderer's "model").
// It is applied once the node's components and children are built, before the instance's `set`,
// so the overrides and references of the file see what it made.
using NodeFieldHandler =
    std::function<void(GameObject& go, const nlohmann::json& value, LoadContext& context, const std::string& jsonPath)>;

// Called once per field at start-up by the module that owns it.
void RegisterNodeField(const std::string& key, NodeFieldHandler handler);
// Null when no module registered the field.
const NodeFieldHandler* FindNodeField(const std::string& key);

}  // namespace platform
