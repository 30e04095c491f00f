/*
 * Keeps one handler per field name in a static map built on first use; registering a key again
 * replaces its handler, and lookups return pointers into the map.
 */
#include "platform/content/NodeField.h"

#include <map>

namespace platform {
namespace {
std::map<std::string, NodeFieldHandler>& Fields() {
    static std::map<std::string, NodeFieldHandler> f;
    return f;
}
}  // namespace

void RegisterNodeField(const std::string& key, NodeFieldHandler handler) { Fields()[key] = std::move(handler); }

const NodeFieldHandler* FindNodeField(const std::string& key) {
    auto it = Fields().find(key);
    return it == Fields().end() ? nullptr : &it->second;
}

}  // namespace platform
