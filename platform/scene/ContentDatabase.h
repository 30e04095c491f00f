#pragma once
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <set>
#include <string>
#include <vector>

#include "platform/content/AssetLibrary.h"
#include "platform/content/ContentError.h"

namespace platform {

class Scene;
class GameObject;
class SceneBuilder;

// Objects one scene or prefab may hold once the prefabs in it are expanded: five times the game
// scene's (10,000), and a bound on the memory a file of a few kilobytes can make the loader take.
constexpr size_t kMaxObjectsPerFile = 50000;
// How deeply prefabs may hold instances of other prefabs.
constexpr size_t kMaxPrefabDepth = 16;

// The game's content folder: project settings, scenes, prefab templates and assets.
// Loading stops at bad content: every error names the file and the JSON path.
class ContentDatabase {
public:
    explicit ContentDatabase(std::string contentDir);
    ~ContentDatabase();

    const std::string& contentDir() const { return dir_; }
    AssetLibrary& assets() { return assets_; }

    // project.json; false (with errors) if it is broken.
    bool LoadProject();
    int sceneCount() const;
    std::string ScenePath(int index) const;

    // Builds a scene file into `scene` (lifecycle suspended until the end); false on errors.
    bool BuildScene(const std::string& relativePath, Scene& scene);
    // Incremental building, for background loading.
    std::unique_ptr<SceneBuilder> StartScene(const std::string& relativePath, Scene& scene);

    // The template of prefabs/<name>.json, built once; null on errors. A name that cannot be a
    // prefab (no such file, outside the content folder, a prefab inside itself) is no error of its
    // own: whoever named it reports PrefabRefusal with the place that named it.
    GameObject* Prefab(const std::string& name);
    // Why Prefab(name) gave null, or empty if the prefab's own file had errors (already reported).
    std::string PrefabRefusal(const std::string& name) const;

    // Loads everything under the content folder without running it, for the content checker.
    void CheckAll();
    // Builds one top-level object written in `file` into `scene` (a template store, which never
    // wakes) and reports its errors as a scene's build would, but leaves its references unresolved:
    // they name objects of a scene that is not built. For checking one level on its own.
    bool BuildLooseObject(const nlohmann::json& node, const std::string& file, Scene& scene);

    const ContentErrors& errors() const { return errors_; }
    void ClearErrors() { errors_.clear(); }
    void AddError(ContentError e) { errors_.push_back(std::move(e)); }

    // Parses a content file; null (with an error) if unreadable or not JSON.
    std::shared_ptr<nlohmann::json> ReadJson(const std::string& relativePath);

    // The active database (of the running game); one of the engine's singletons.
    static ContentDatabase* active();
    static void SetActive(ContentDatabase* db);

private:
    friend class SceneBuilder;
    friend class NodeLoader;

    std::string dir_;
    AssetLibrary assets_;
    std::unique_ptr<Scene> templates_;
    std::map<std::string, GameObject*> prefabs_;
    std::map<const GameObject*, size_t> prefabObjects_;  // each template's objects, itself included
    std::set<std::string> prefabsLoading_;
    std::map<std::string, std::string> refusedPrefabs_;
    ContentErrors errors_;
};

// Builds one scene file a few top-level objects at a time.
class SceneBuilder {
public:
    SceneBuilder(ContentDatabase& db, std::string file, Scene& scene);
    ~SceneBuilder();
    // Builds up to `count` more top-level objects; true when all are built.
    bool Step(int count);
    // Resolves references and wakes the scene; false if there were errors.
    bool Finish();
    float progress() const;
    bool failed() const;

private:
    struct State;
    void InlineParts();
    bool PartListedBefore(const std::string& file, const std::string& where);
    void ExpandSections();
    std::unique_ptr<State> s_;
};

}  // namespace platform
