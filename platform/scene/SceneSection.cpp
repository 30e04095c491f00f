/*
 * Maps section keys to the functions that expand them, and files a section's errors under its
 * scene file and key.
 */
#include "platform/scene/SceneSection.h"

#include <map>

#include "platform/scene/ContentDatabase.h"

namespace platform {
namespace {

// Built on first use, so registration from another file's static initialiser still finds a
// constructed map.
std::map<std::string, SceneSection::Expander>& Expanders() {
    static std::map<std::string, SceneSection::Expander> e;
    return e;
}

}  // namespace

void SceneSection::Error(const std::string& path, const std::string& message) {
    db_.AddError({sceneFile_, path.empty() ? key_ : key_ + "." + path, message});
}

// Registering a key again replaces its expander.
void SceneSection::Register(const std::string& key, Expander expander) { Expanders()[key] = std::move(expander); }

const SceneSection::Expander* SceneSection::Find(const std::string& key) {
    auto it = Expanders().find(key);
    return it == Expanders().end() ? nullptr : &it->second;
}

}  // namespace platform
