#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace platform {

class ContentDatabase;

// A section of a scene file that a module turns into objects before the scene is built, so that
// content kept in files of its own (one file per level, say) becomes ordinary scene objects.
class SceneSection {
public:
    // One top-level object made by the section, with the file its errors are reported against.
    struct Object {
        nlohmann::json node;
        std::string file;
    };

    SceneSection(ContentDatabase& db, std::string sceneFile, std::string key, const nlohmann::json& value,
                 nlohmann::json& objects)
        : db_(db), sceneFile_(std::move(sceneFile)), key_(std::move(key)), value_(value), objects_(objects) {}

    ContentDatabase& db() { return db_; }
    const std::string& sceneFile() const { return sceneFile_; }
    // The section as written in the scene file.
    const nlohmann::json& value() const { return value_; }
    // The scene file's own top-level objects; a section may fill their fields.
    nlohmann::json& sceneObjects() { return objects_; }

    // Adds a top-level object after the scene file's own. A node (or any node below it) may carry
    // "$path", its place in `file`, so that errors point at what the author wrote.
    void AddObject(nlohmann::json node, std::string file) { added_.push_back({std::move(node), std::move(file)}); }
    std::vector<Object>& added() { return added_; }

    // An error in the section itself; `path` is relative to the section.
    void Error(const std::string& path, const std::string& message);
    // An object the section would have made ("/Level5") but could not, its cause reported:
    // references into it are not reported again.
    void Failed(std::string objectPath) { failed_.push_back(std::move(objectPath)); }
    const std::vector<std::string>& failed() const { return failed_; }

    using Expander = std::function<void(SceneSection&)>;
    // Registers the module that expands sections named `key`; called once at start-up.
    static void Register(const std::string& key, Expander expander);
    static const Expander* Find(const std::string& key);

private:
    ContentDatabase& db_;
    std::string sceneFile_;
    std::string key_;
    const nlohmann::json& value_;
    nlohmann::json& objects_;
    std::vector<Object> added_;
    std::vector<std::string> failed_;
};

}  // namespace platform
