/*
 * Turns the JSON files of a content folder into game objects: prefabs become cached templates in a
 * scene of their own, copied wherever a node names them, and scenes are built in steps. NodeLoader
 * walks the nodes and fills component fields, but keeps references pending, since the object they
 * name may come later; ResolveAll then fills those slots. SceneBuilder pulls in part files and
 * expands sections before feeding a NodeLoader, and its scene stays suspended until Finish finds
 * no errors. Problems go to the database's shared error list, while counters in the loader and
 * builder decide whether that one load failed.
 */
#include "platform/scene/ContentDatabase.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>

#include "platform/content/ContentPath.h"
#include "platform/content/NodeField.h"
#include "platform/content/ProjectSettings.h"
#include "platform/content/Reflection.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneSection.h"

namespace platform {

using nlohmann::json;

namespace {
// A plain pointer that owns nothing. The database's destructor clears it if it still points there,
// so active() does not return a destroyed database.
ContentDatabase* gActiveDatabase = nullptr;

// Join and Index build the JSON paths shown in errors: Join("objects[2]", "name") gives
// "objects[2].name", and an empty path gives the bare key, so the top node of a file has no
// leading dot.
std::string Join(const std::string& path, const std::string& key) { return path.empty() ? key : path + "." + key; }
std::string Index(const std::string& path, size_t i) { return path + "[" + std::to_string(i) + "]"; }
}  // namespace

// Builds the objects of one file and resolves its references once the whole file is there.
class NodeLoader : public LoadContext {
public:
    NodeLoader(ContentDatabase& db, std::string file, Scene& scene, bool prefab)
        : db_(db), file_(std::move(file)), scene_(scene), prefab_(prefab) {}

    GameObject* BuildNode(const json& node, Transform* parent, const std::string& path);
    void ResolveAll();
    int errorCount() const { return errors_; }
    size_t objectCount() const { return objects_; }
    GameObject* root() const { return root_; }
    // The file that errors of the nodes built from now on are reported against.
    void SetFile(std::string file) { file_ = std::move(file); }

    // Files the message under the current file_, so whoever switches files must set file_ before
    // building or resolving. The count is kept per loader because db_.errors_ also holds the
    // errors of other loads.
    void Error(const std::string& jsonPath, const std::string& message) override {
        ++errors_;
        db_.errors_.push_back({file_, jsonPath, message});
    }
    // What failed for a cause already reported: this file fails too, without a second message.
    void FailedQuietly() { ++errors_; }
    // An object that should have been built but failed; references into it are not reported again.
    void MarkFailed(std::string referencePath) { failed_.push_back(std::move(referencePath)); }
    // Stores the raw address of the field, so the component holding it must stay where it is until
    // ResolveAll. The current file is copied in because file_ may have moved on to another part by
    // then.
    void DeferReference(void* slot, const ValueType* type, const std::string& reference,
                        const std::string& jsonPath) override {
        pending_.push_back({slot, type, reference, jsonPath, file_});
    }
    // Errors that the asset library reports without a file are placed at the field that asked for
    // the asset; those with a file keep their own place. Either way they count against this load.
    std::shared_ptr<Asset> LoadAsset(const std::string& kind, const std::string& name,
                                     const std::string& jsonPath) override {
        bool reported = false;
        auto asset =
            db_.assets_.Load(kind, name, [&](const std::string& f, const std::string& p, const std::string& m) {
                reported = true;
                ++errors_;
                db_.errors_.push_back({f.empty() ? file_ : f, f.empty() ? jsonPath : p, m});
            });
        // Covers a null result that came with no report, so a missing asset cannot pass without a
        // message.
        if (!asset && !reported) Error(jsonPath, "cannot load \"" + kind + ":" + name + "\"");
        return asset;
    }

private:
    // A reference read from JSON but not yet looked up: where to write the result, how to assign
    // it, and where to report a failure.
    struct Pending {
        void* slot;
        const ValueType* type;
        std::string reference;
        std::string path;
        std::string file;
    };

    GameObject* MakeObject(const json& node, Transform* parent, const std::string& path);
    bool WithinObjectBound(size_t adding, const std::string& path);
    void ApplyNodeFields(GameObject& go, const json& node, const std::string& path);
    void AddComponents(GameObject& go, const json& list, const std::string& path);
    void LoadFields(Component& c, const TypeInfo& type, const json& entry, const std::string& path);
    void ApplyOverrides(GameObject& go, const json& set, const std::string& path);
    Object* Resolve(const std::string& reference, const std::string& path);
    std::string ReferencePath(const Transform* parent, const std::string& name) const;
    bool IntoFailed(const std::string& reference) const;
    void CheckRequired();

    struct Built {
        Component* component;
        std::string file;
        std::string path;
    };

    ContentDatabase& db_;
    std::string file_;
    Scene& scene_;
    // Decides how reference paths are read and written: from the root with "@" in a prefab, from
    // the top of the scene with "/" otherwise.
    bool prefab_;
    // The first object built. Since BuildNode sets it before going into children, it is the
    // outermost node of a prefab, and "@" references start from it.
    GameObject* root_ = nullptr;
    std::vector<Pending> pending_;
    // Reference paths, in the form ReferencePath gives, of objects that could not be built.
    // IntoFailed compares against them.
    std::vector<std::string> failed_;
    std::vector<Built> built_;
    int errors_ = 0;
    size_t objects_ = 0;  // built so far, prefab instances counted with all their objects
};

// A prefab holding four copies of another that holds four of the next doubles twice per file;
// the count of objects built is bounded where each one is made, before any copy is.
bool NodeLoader::WithinObjectBound(size_t adding, const std::string& path) {
    // Counts first, so the caller creates nothing when this returns false. An instance is charged
    // in one go with the full size of its prefab.
    if (objects_ + adding <= kMaxObjectsPerFile) {
        objects_ += adding;
        return true;
    }
    // Said once: every object after the bound would say it again.
    if (objects_ > kMaxObjectsPerFile) return false;
    // One past the bound doubles as the mark that the error was given: every later call fails the
    // first test, even when adding 0, and returns quietly through the second. The single Error is
    // enough to fail the load.
    objects_ = kMaxObjectsPerFile + 1;
    Error(path, "more than " + std::to_string(kMaxObjectsPerFile) +
                    " objects once the prefabs in it are expanded (a prefab holding many copies of another?)");
    return false;
}

// How a reference of this file names an object under `parent`: "/Top/Child" in a scene,
// "@Child" (below the root) in a prefab, "@" for the prefab's root.
std::string NodeLoader::ReferencePath(const Transform* parent, const std::string& name) const {
    if (prefab_ && !parent) return "@";
    std::vector<std::string> names{name};
    // Walks up from the parent collecting names, so they come out innermost first and are joined
    // in reverse. In a prefab the walk stops before the root, whose name is not part of the path:
    // Muzzle under Turret under the root gives "@Turret/Muzzle", while the same chain in a scene
    // keeps the top name and starts with "/".
    for (const Transform* t = parent; t && (!prefab_ || t->parent()); t = t->parent())
        names.push_back(t->gameObject()->name());
    std::string out = prefab_ ? "@" : "";
    for (auto it = names.rbegin(); it != names.rend(); ++it) out += (prefab_ && it == names.rbegin() ? "" : "/") + *it;
    return out;
}

// Tells whether a reference points at a failed object or at something below it. In a scene
// "@Tank/Gun" is first rewritten as "/Tank/Gun" to match the stored form.
bool NodeLoader::IntoFailed(const std::string& reference) const {
    std::string r = !prefab_ && reference.rfind('@', 0) == 0 ? "/" + reference.substr(1) : reference;
    for (const std::string& f : failed_) {
        // When the root of a prefab failed, nothing below it exists either, so every "@" reference
        // of the file counts as failed.
        if (f == "@" && r.rfind('@', 0) == 0) return true;
        // A prefix match must end at the end of the reference or at a slash: a failed "/Tank"
        // covers "/Tank" and "/Tank/Gun" but not "/Tank2".
        if (r.rfind(f, 0) == 0 && (r.size() == f.size() || r[f.size()] == '/')) return true;
    }
    return false;
}

// Creates the bare object, either an empty one or a copy of a prefab template, and returns null
// after the failure was counted. A name that is not a string falls back to "GameObject" here and
// is reported by ApplyNodeFields.
GameObject* NodeLoader::MakeObject(const json& node, Transform* parent, const std::string& path) {
    if (!node.contains("prefab")) {
        std::string name =
            node.contains("name") && node["name"].is_string() ? node["name"].get<std::string>() : "GameObject";
        if (!WithinObjectBound(1, path)) return nullptr;
        return scene_.CreateGameObject(name, parent);
    }
    const json& p = node["prefab"];
    if (!p.is_string()) {
        Error(Join(path, "prefab"), "expected a prefab name");
        return nullptr;
    }
    const std::string name = p.get<std::string>();
    GameObject* tpl = db_.Prefab(name);
    if (!tpl) {
        // A refusal has not been listed as an error yet, so it is reported at each place that
        // names the prefab. An empty refusal means the prefab's own load already listed what is
        // wrong, and this file only has to fail with it.
        if (std::string refusal = db_.PrefabRefusal(name); !refusal.empty())
            Error(Join(path, "prefab"), refusal);
        else
            FailedQuietly();
        // Remembers the name the instance would have had, so references to it or below it do not
        // each add a "not found" error on top of the real cause.
        if (node.contains("name") && node["name"].is_string())
            MarkFailed(ReferencePath(parent, node["name"].get<std::string>()));
        else if (!parent)
            MarkFailed(prefab_ ? "@" : "/");
        return nullptr;
    }
    // prefabObjects_ holds the expanded count. A prefab with a root and four instances of a
    // 10-object prefab was stored as 41, so a file with two copies of it is charged 82.
    if (!WithinObjectBound(db_.prefabObjects_[tpl], Join(path, "prefab"))) return nullptr;
    return scene_.Instantiate(*tpl, parent);
}

// Builds one node and, by recursion, its children. The order matters: the object's own fields,
// then components, children, registered node fields, and last the overrides, which therefore win
// over what the prefab and the earlier steps set. If the object cannot be made, its children are
// skipped too, but siblings are still built so that their errors get listed.
GameObject* NodeLoader::BuildNode(const json& node, Transform* parent, const std::string& writtenPath) {
    // Nodes made from another file's data say where they stand in it.
    const std::string path = node.is_object() && node.contains("$path") && node["$path"].is_string()
                                 ? node["$path"].get<std::string>()
                                 : writtenPath;
    if (!node.is_object()) {
        Error(path, "expected an object node");
        return nullptr;
    }
    GameObject* go = MakeObject(node, parent, path);
    if (!go) return nullptr;
    if (!root_) root_ = go;
    ApplyNodeFields(*go, node, path);
    if (node.contains("components")) AddComponents(*go, node["components"], Join(path, "components"));
    if (node.contains("children")) {
        const json& children = node["children"];
        if (!children.is_array()) {
            Error(Join(path, "children"), "expected a list of objects");
        } else {
            for (size_t i = 0; i < children.size(); ++i)
                BuildNode(children[i], go->transform(), Index(Join(path, "children"), i));
        }
    }
    // Handlers of registered fields run after components and children are in place, so they can
    // rely on finding them on the object.
    for (auto it = node.begin(); it != node.end(); ++it)
        if (const NodeFieldHandler* field = FindNodeField(it.key()))
            (*field)(*go, it.value(), *this, Join(path, it.key()));
    if (node.contains("set")) {
        if (!node.contains("prefab"))
            Error(Join(path, "set"), "\"set\" applies to prefab instances only");
        else
            ApplyOverrides(*go, node["set"], Join(path, "set"));
    }
    return go;
}

// Applies the fields that belong to the object itself. Registered keys are skipped because
// BuildNode hands them to their handlers later; "components", "children", "prefab", "set" and
// "$path" are accepted here without action because other steps read them.
void NodeLoader::ApplyNodeFields(GameObject& go, const json& node, const std::string& path) {
    static const char* known[] = {"name",  "tag",        "layer",    "active", "position", "rotation",
                                  "scale", "components", "children", "prefab", "set",      "$path"};
    for (auto it = node.begin(); it != node.end(); ++it) {
        const std::string& key = it.key();
        const json& v = it.value();
        std::string p = Join(path, key);
        if (FindNodeField(key)) {
            continue;
        } else if (std::find(std::begin(known), std::end(known), key) == std::end(known)) {
            // The last entry of the list, "$path", is left out of the suggested names, so it must
            // stay last when a field is added to the array.
            Error(p, "unknown object field \"" + key + "\" (its fields: " +
                         ClosestNames(key, std::vector<std::string>(std::begin(known), std::end(known) - 1)) + ")");
        } else if (key == "name") {
            if (v.is_string())
                go.SetName(v.get<std::string>());
            else
                Error(p, "expected a string");
        } else if (key == "tag") {
            if (v.is_string())
                go.SetTag(v.get<std::string>());
            else
                Error(p, "expected a string");
        } else if (key == "layer") {
            // A layer is given by name or by integer. Values of another kind, such as 1.5 or true,
            // become -1 and fall into the same range check as an unknown name.
            int layer = v.is_string() ? ProjectSettings::Get().LayerIndex(v.get<std::string>())
                                      : (v.is_number_integer() ? v.get<int>() : -1);
            if (layer < 0 || layer > 31)
                Error(p, "unknown layer " + v.dump());
            else
                go.SetLayer(layer);
        } else if (key == "active") {
            if (v.is_boolean())
                go.SetActive(v.get<bool>());
            else
                Error(p, "expected a bool");
        } else if (key == "position") {
            // Starts from the current value, which for a prefab instance is the template's, so
            // whatever load leaves untouched keeps it. Rotation and scale work the same way.
            Vector3 pos = go.transform()->localPosition();
            ValueTypeFor<Vector3>()->load(&pos, v, *this, p);
            go.transform()->SetLocalPosition(pos);
        } else if (key == "rotation") {
            Quaternion rot = go.transform()->localRotation();
            ValueTypeFor<Quaternion>()->load(&rot, v, *this, p);
            go.transform()->SetLocalRotation(rot);
        } else if (key == "scale") {
            Vector3 s = go.transform()->localScale();
            ValueTypeFor<Vector3>()->load(&s, v, *this, p);
            go.transform()->SetLocalScale(s);
        }
    }
}

// Adds the listed components in order. A bad entry is reported and skipped, and the rest are still
// read, so one pass lists the errors of the whole list.
void NodeLoader::AddComponents(GameObject& go, const json& list, const std::string& path) {
    if (!list.is_array()) return Error(path, "expected a list of components");
    for (size_t i = 0; i < list.size(); ++i) {
        const json& entry = list[i];
        std::string p = Index(path, i);
        if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
            Error(p, "a component needs a \"type\"");
            continue;
        }
        std::string typeName = entry["type"].get<std::string>();
        const TypeInfo* type = TypeRegistry::Instance().Find(typeName);
        if (!type) {
            Error(Join(p, "type"), "unknown component type \"" + typeName + "\"");
            continue;
        }
        if (!type->create) {
            Error(Join(p, "type"), "\"" + typeName + "\" cannot be added to an object");
            continue;
        }
        // The object already has its transform, so a Transform entry fills that one instead of
        // adding a second. The create check above applies to it as well.
        Component* c = type == &TypeOf<Transform>() ? go.transform() : go.AddComponent(*type);
        LoadFields(*c, *type, entry, p);
        // Kept for CheckRequired, which can judge a component only after pending references have
        // been filled in.
        built_.push_back({c, file_, p});
    }
}

// Finds each JSON key among the type's reflected fields and lets the field's value type write
// straight into the component. This loader is passed along as the context, which is how references
// come back to DeferReference and assets to LoadAsset.
void NodeLoader::LoadFields(Component& c, const TypeInfo& type, const json& entry, const std::string& path) {
    for (auto it = entry.begin(); it != entry.end(); ++it) {
        if (it.key() == "type") continue;
        const FieldInfo* f = type.FindField(it.key());
        if (!f) {
            Error(Join(path, it.key()), "unknown field \"" + it.key() + "\" of " + type.name +
                                            " (its fields: " + ClosestNames(it.key(), type.fields) + ")");
            continue;
        }
        f->type->load(f->access(&c), it.value(), *this, Join(path, it.key()));
    }
}

// "Turret/Muzzle:Transform.localPosition" or "TankControllerEnemy.speed": an object inside the
// instance (optional), a component type, and a field.
void NodeLoader::ApplyOverrides(GameObject& go, const json& set, const std::string& path) {
    if (!set.is_object()) return Error(path, "expected an object of overrides");
    for (auto it = set.begin(); it != set.end(); ++it) {
        const std::string& key = it.key();
        // The key is quoted in brackets rather than joined with a dot, because an override key
        // contains dots of its own.
        std::string p = path + "[\"" + key + "\"]";
        std::string objectPath, rest = key;
        // For "Turret/Muzzle:Transform.localPosition" the object path is "Turret/Muzzle" and the
        // rest splits at its first dot into "Transform" and "localPosition". Without a colon, as
        // in "TankControllerEnemy.speed", the object path stays empty and the root of the instance
        // is meant.
        if (size_t colon = key.find(':'); colon != std::string::npos) {
            objectPath = key.substr(0, colon);
            rest = key.substr(colon + 1);
        }
        size_t dot = rest.find('.');
        if (dot == std::string::npos) {
            Error(p, "an override names a component type and a field, as \"Type.field\"");
            continue;
        }
        std::string typeName = rest.substr(0, dot), fieldName = rest.substr(dot + 1);
        Transform* t = objectPath.empty() ? go.transform() : go.transform()->Find(objectPath);
        if (!t) {
            Error(p, "no object \"" + objectPath + "\" in the prefab instance");
            continue;
        }
        const TypeInfo* type = TypeRegistry::Instance().Find(typeName);
        Component* c = type ? t->gameObject()->GetComponent(*type) : nullptr;
        if (!c) {
            Error(p, "no " + typeName + " component on \"" + (objectPath.empty() ? go.name() : objectPath) + "\"");
            continue;
        }
        const FieldInfo* f = type->FindField(fieldName);
        if (!f) {
            Error(p, "unknown field \"" + fieldName + "\" of " + typeName +
                         " (its fields: " + ClosestNames(fieldName, type->fields) + ")");
            continue;
        }
        // Writes into this instance's component, so the template and its other copies keep their
        // values. An overridden reference is deferred like one in a component entry.
        f->type->load(f->access(c), it.value(), *this, p);
    }
}

// Looks up one reference and returns null on failure. Some failures are counted here and a plain
// "not found" is not, so ResolveAll compares the error count before and after to know whether a
// message is still due.
Object* NodeLoader::Resolve(const std::string& ref, const std::string& path) {
    // Refers to the template itself, not to a copy of it, and loads the prefab if needed. A prefab
    // naming itself this way is refused, because it is still marked as loading while its
    // references are resolved.
    if (ref.rfind("prefab:", 0) == 0) {
        const std::string name = ref.substr(7);
        GameObject* tpl = db_.Prefab(name);
        std::string refusal = tpl ? std::string() : db_.PrefabRefusal(name);
        if (!refusal.empty()) Error(path, refusal);
        if (!tpl && refusal.empty()) FailedQuietly();
        return tpl;
    }
    if (!ref.empty() && ref[0] == '@') {
        std::string rel = ref.substr(1);
        // In a scene "@Top/Child" means the same as "/Top/Child"; a bare "@" names nothing there,
        // as a scene has no single root.
        if (!prefab_) return rel.empty() ? nullptr : scene_.Find("/" + rel);
        if (!root_) return nullptr;
        if (rel.empty()) return root_;
        Transform* t = root_->transform()->Find(rel);
        return t ? t->gameObject() : nullptr;
    }
    if (!ref.empty() && ref[0] == '/') {
        if (prefab_) {
            Error(path,
                  "a prefab cannot refer to \"" + ref + "\" in a scene; use a path from the prefab's root (\"@...\")");
            return nullptr;
        }
        return scene_.Find(ref);
    }
    Error(path, "a reference is \"@path/in/file\", \"/Absolute/Path\" or \"prefab:name\", not \"" + ref + "\"");
    return nullptr;
}

// Must run after the last node is built, since a reference may name an object further down or in
// another part file. Loading a prefab from here uses a loader of its own, so pending_ does not
// change during the loop.
void NodeLoader::ResolveAll() {
    for (const Pending& p : pending_) {
        file_ = p.file;
        int before = errors_;
        Object* target = Resolve(p.reference, p.path);
        if (errors_ != before) continue;
        if (!target && IntoFailed(p.reference)) {
            FailedQuietly();
            continue;
        }
        if (!target) {
            Error(p.path, "reference \"" + p.reference + "\" not found");
            continue;
        }
        // The target was found but may lack the component type the field wants; assign then
        // returns false and the message names that type.
        if (!p.type->assign(p.slot, target))
            Error(p.path, "\"" + p.reference + "\" has no " +
                              (p.type->targetName ? p.type->targetName() : std::string("matching")) + " component");
    }
    pending_.clear();
    CheckRequired();
}

// Once every reference of the file is resolved: what the components cannot work without.
void NodeLoader::CheckRequired() {
    // Each component is checked under the file it was written in, which both the error and the
    // search for an earlier error at the same path depend on.
    for (const Built& b : built_) {
        if (!b.component->typeInfo()) continue;
        file_ = b.file;
        for (const std::string& field : UnsetRequiredReferences(*b.component->typeInfo(), b.component, true)) {
            // A reference that did not resolve has said so already.
            const std::string at = Join(b.path, field);
            if (std::any_of(db_.errors_.begin(), db_.errors_.end(),
                            [&](const ContentError& e) { return e.file == file_ && e.jsonPath == at; }))
                continue;
            Error(Join(b.path, field),
                  "required reference \"" + field + "\" of " + b.component->typeInfo()->name + " is not set");
        }
    }
    built_.clear();
}

// ---- the database ----------------------------------------------------------------------

ContentDatabase::ContentDatabase(std::string contentDir)
    : dir_(std::move(contentDir)), assets_(dir_), templates_(std::make_unique<Scene>("templates", true)) {}

ContentDatabase::~ContentDatabase() {
    if (gActiveDatabase == this) gActiveDatabase = nullptr;
}

ContentDatabase* ContentDatabase::active() { return gActiveDatabase; }
void ContentDatabase::SetActive(ContentDatabase* db) { gActiveDatabase = db; }

bool ContentDatabase::LoadProject() { return ProjectSettings::Load(dir_, errors_); }

int ContentDatabase::sceneCount() const { return static_cast<int>(ProjectSettings::Get().scenes.size()); }

// An index outside the scene list gives an empty string instead of an error.
std::string ContentDatabase::ScenePath(int index) const {
    const auto& scenes = ProjectSettings::Get().scenes;
    return index >= 0 && index < static_cast<int>(scenes.size()) ? scenes[static_cast<size_t>(index)] : std::string();
}

// Reads and parses one file below the content folder. On failure it adds exactly one error and
// returns null, so callers need not report the file again.
std::shared_ptr<json> ContentDatabase::ReadJson(const std::string& relativePath) {
    // Checked before the path is appended to dir_, so a path leading out of the content folder is
    // turned down without opening a file.
    if (!IsSafeContentPath(relativePath)) {
        errors_.push_back({relativePath, "", "path leaves the content folder"});
        return nullptr;
    }
    std::string problem;
    auto text = ReadTextFile(dir_ + "/" + relativePath, &problem);
    if (!text) {
        errors_.push_back({relativePath, "", problem});
        return nullptr;
    }
    auto data = std::make_shared<json>();
    std::string error;
    if (ParseJson(*text, *data, error)) return data;
    errors_.push_back({relativePath, "", error});
    return nullptr;
}

// Gives the reason a prefab was refused, for the caller to report at its own place. It is empty
// for a prefab that loaded, and also for one that failed with errors already in the list.
std::string ContentDatabase::PrefabRefusal(const std::string& name) const {
    if (prefabsLoading_.count(name)) return "prefab \"" + name + "\" contains itself";
    auto it = refusedPrefabs_.find(name);
    return it == refusedPrefabs_.end() ? std::string() : it->second;
}

// Returns the template, building it on first use. Failures are mostly cached as null too, so a
// broken prefab used in many places is read and reported once.
GameObject* ContentDatabase::Prefab(const std::string& name) {
    if (prefabsLoading_.count(name)) return nullptr;
    if (auto it = prefabs_.find(name); it != prefabs_.end()) return it->second;
    std::string file = "prefabs/" + name + ".json";
    if (!IsSafeContentPath(name))
        refusedPrefabs_[name] = "prefab name \"" + name + "\" leaves the content folder";
    else if (!ReadTextFile(dir_ + "/" + file))
        refusedPrefabs_[name] = "no prefab \"" + name + "\": " + file + " not found";
    if (refusedPrefabs_.count(name)) {
        prefabs_[name] = nullptr;
        return nullptr;
    }
    // Not cached, unlike the other failures: the limit depends on how deep the current chain is,
    // and the same prefab may load fine from a shallower place.
    if (prefabsLoading_.size() >= kMaxPrefabDepth) {
        errors_.push_back({file, "",
                           "prefabs nest deeper than " + std::to_string(kMaxPrefabDepth) +
                               " levels here (a prefab in a prefab in a prefab ...)"});
        return nullptr;
    }
    auto data = ReadJson(file);
    if (!data) {
        prefabs_[name] = nullptr;
        return nullptr;
    }
    // The name stays marked until ResolveAll is done, because both nested nodes and "prefab:"
    // references can ask for this prefab again. Without the mark, a prefab containing itself would
    // recurse.
    prefabsLoading_.insert(name);
    NodeLoader loader(*this, file, *templates_, true);
    GameObject* root = loader.BuildNode(*data, nullptr, "");
    loader.ResolveAll();
    prefabsLoading_.erase(name);
    // One error is enough to withhold the template, so instances are not copied from a half-built
    // prefab. The object count is stored only for a template that can be instantiated.
    GameObject* result = loader.errorCount() == 0 ? root : nullptr;
    prefabs_[name] = result;
    if (result) prefabObjects_[result] = loader.objectCount();
    return result;
}

// What a build keeps between calls to Step. It holds references to the database and the scene, so
// both must outlive the builder.
struct SceneBuilder::State {
    ContentDatabase& db;
    std::string file;
    Scene& scene;
    std::shared_ptr<json> data;
    // The scene file's objects, then those its sections made, each with the file it came from.
    std::vector<SceneSection::Object> added;
    // Top-level objects written in part files of their own, by index in "objects".
    std::map<size_t, std::string> partFiles;
    // Objects the sections could not make, whose references are not reported again.
    std::vector<std::string> failedObjects;
    // Stays null when the file could not be read or has no list of objects; failed() tests for
    // that.
    std::unique_ptr<NodeLoader> loader;
    // One running index over the scene file's objects followed by the sections' objects.
    size_t next = 0, total = 0;
    // Errors in the scene file's own fields and sections: the scene is still built, to list every
    // error, but never woken.
    size_t fieldErrors = 0;
    bool failed = false, finished = false;
    State(ContentDatabase& d, std::string f, Scene& s) : db(d), file(std::move(f)), scene(s) {}
};

// Reads the file and prepares the work without building objects from its list. Parts go in before
// sections are expanded, so a section sees the real objects instead of part entries, and the total
// is taken after both. Suspending the lifecycle last means a file failing the early checks leaves
// the scene as it was.
SceneBuilder::SceneBuilder(ContentDatabase& db, std::string file, Scene& scene)
    : s_(std::make_unique<State>(db, std::move(file), scene)) {
    s_->data = db.ReadJson(s_->file);
    if (!s_->data) {
        s_->failed = true;
        return;
    }
    json& d = *s_->data;
    if (!d.is_object() || !d.contains("objects") || !d["objects"].is_array()) {
        db.errors_.push_back({s_->file, "objects", "a scene file holds a list \"objects\""});
        s_->failed = true;
        return;
    }
    InlineParts();
    ExpandSections();
    s_->total = d["objects"].size() + s_->added.size();
    s_->loader = std::make_unique<NodeLoader>(db, s_->file, scene, false);
    for (const std::string& f : s_->failedObjects) s_->loader->MarkFailed(f);
    scene.SuspendLifecycle();
}

// A top-level object {"part": "scenes/..."} is the object written in that file: a large scene kept
// in files of a readable size whose objects still name each other by their scene paths.
void SceneBuilder::InlineParts() {
    // Replaces each part entry in place, which keeps the indexes of the other objects, and with
    // them their error paths, unchanged.
    json& objects = (*s_->data)["objects"];
    const size_t before = s_->db.errors_.size();
    for (size_t i = 0; i < objects.size(); ++i) {
        json& entry = objects[i];
        if (!entry.is_object() || !entry.contains("part")) continue;
        const std::string where = Index("objects", i) + ".part";
        if (entry.size() != 1 || !entry["part"].is_string()) {
            s_->db.errors_.push_back({s_->file, where, "a part entry holds only \"part\": the file of one object"});
            // An empty object stands in for the bad entry, so building goes on to list further
            // errors without repeating this one. The count taken at the end keeps the scene
            // asleep.
            entry = json::object();
            continue;
        }
        const std::string file = entry["part"].get<std::string>();
        if (PartListedBefore(file, where)) {
            entry = json::object();
            continue;
        }
        std::shared_ptr<json> part = s_->db.ReadJson(file);
        if (part && !part->is_object()) s_->db.errors_.push_back({file, "", "a part file holds one object"});
        if (!part || !part->is_object()) {
            entry = json::object();
            continue;
        }
        entry = std::move(*part);
        s_->partFiles[i] = file;
    }
    s_->fieldErrors += s_->db.errors_.size() - before;
}

// One object is written in one place: a part listed twice would build its objects twice.
bool SceneBuilder::PartListedBefore(const std::string& file, const std::string& where) {
    for (const auto& [index, listed] : s_->partFiles)
        if (listed == file) {
            s_->db.errors_.push_back(
                {s_->file, where, "\"" + file + "\" is already the part at objects[" + std::to_string(index) + "]"});
            return true;
        }
    return false;
}

// Hands each top-level field other than "objects" and "name" to its registered expander, then
// collects the objects it made and the paths of those it could not make.
void SceneBuilder::ExpandSections() {
    json& d = *s_->data;
    const size_t before = s_->db.errors_.size();
    for (auto it = d.begin(); it != d.end(); ++it) {
        const std::string& key = it.key();
        if (key == "objects" || key == "name") continue;
        const SceneSection::Expander* expand = SceneSection::Find(key);
        if (!expand) {
            s_->db.errors_.push_back({s_->file, key, "unknown scene field \"" + key + "\""});
            continue;
        }
        SceneSection section(s_->db, s_->file, key, it.value(), d["objects"]);
        (*expand)(section);
        for (auto& o : section.added()) s_->added.push_back(std::move(o));
        // What a section could not make keeps the scene asleep, even when its cause was reported
        // by an earlier load.
        for (const std::string& f : section.failed()) s_->failedObjects.push_back(f);
        // A failure that also added an error is counted twice, here and after the loop. That does
        // no harm, as fieldErrors is only compared with zero.
        s_->fieldErrors += section.failed().size();
    }
    s_->fieldErrors += s_->db.errors_.size() - before;
}

// A build abandoned before Finish leaves its scene asleep: its references were never resolved,
// so nothing in it may run; the scene is thrown away.
SceneBuilder::~SceneBuilder() = default;

// Builds up to count further objects and returns true when there is nothing left to do, which
// includes a failed start. With 10 objects, Step(4) returns false, false and then true after the
// last two. References are left for Finish.
bool SceneBuilder::Step(int count) {
    if (s_->failed) return true;
    const json& objects = (*s_->data)["objects"];
    for (int i = 0; i < count && s_->next < s_->total; ++i, ++s_->next) {
        if (auto part = s_->partFiles.find(s_->next); part != s_->partFiles.end()) {
            s_->loader->SetFile(part->second);
            // The path is empty because error paths are relative to the part file. The scene's own
            // file is put back afterwards for the objects that follow.
            s_->loader->BuildNode(objects[s_->next], nullptr, "");
            s_->loader->SetFile(s_->file);
            continue;
        }
        if (s_->next < objects.size()) {
            s_->loader->BuildNode(objects[s_->next], nullptr, Index("objects", s_->next));
            continue;
        }
        // With 5 objects in the scene file, index 7 is the third object the sections added,
        // added[2].
        const SceneSection::Object& o = s_->added[s_->next - objects.size()];
        s_->loader->SetFile(o.file);
        s_->loader->BuildNode(o.node, nullptr, "");
        s_->loader->SetFile(s_->file);
    }
    return s_->next >= s_->total;
}

// An empty scene counts as complete, which also avoids dividing by zero. Halfway values are by
// object count: 3 of 12 gives 0.25.
float SceneBuilder::progress() const {
    return s_->total == 0 ? 1.0f : static_cast<float>(s_->next) / static_cast<float>(s_->total);
}
bool SceneBuilder::failed() const {
    return s_->failed || s_->fieldErrors > 0 || (s_->loader && s_->loader->errorCount() > 0);
}

// Builds whatever Step has not reached, then resolves references, and only wakes the scene if the
// whole build had no errors. Calling it without Step builds everything in one go; after a failure
// the scene stays suspended.
bool SceneBuilder::Finish() {
    if (s_->failed) return false;
    Step(static_cast<int>(s_->total));
    s_->loader->ResolveAll();
    if (s_->loader->errorCount() > 0 || s_->fieldErrors > 0) {
        s_->failed = true;
        return false;
    }
    s_->finished = true;
    s_->scene.ResumeLifecycle();
    return true;
}

// Returns a builder for spreading the work: the caller repeats Step until it returns true and then
// calls Finish. Parts and sections are already read when this returns.
std::unique_ptr<SceneBuilder> ContentDatabase::StartScene(const std::string& relativePath, Scene& scene) {
    return std::make_unique<SceneBuilder>(*this, relativePath, scene);
}

bool ContentDatabase::BuildScene(const std::string& relativePath, Scene& scene) {
    SceneBuilder b(*this, relativePath, scene);
    return b.Finish();
}

bool ContentDatabase::BuildLooseObject(const json& node, const std::string& file, Scene& scene) {
    NodeLoader loader(*this, file, scene, false);
    loader.BuildNode(node, nullptr, "");
    return loader.errorCount() == 0;
}

// Loads the project's scenes, prefabs and assets just to collect their errors in errors_. The
// settings come first because the scene list and the layer names are read from them.
void ContentDatabase::CheckAll() {
    namespace fs = std::filesystem;
    LoadProject();
    for (const std::string& path : ProjectSettings::Get().scenes) {
        Scene check("check", true);
        BuildScene(path, check);
    }
    std::error_code ec;
    auto each = [&](const std::string& folder, const std::function<void(const std::string&)>& f,
                    const std::vector<std::string>& extensions = {".json"}) {
        fs::path base = fs::path(dir_) / folder;
        if (!fs::is_directory(base, ec)) return;
        std::vector<std::string> names;
        for (auto& e : fs::recursive_directory_iterator(base, ec))
            if (e.is_regular_file() &&
                std::find(extensions.begin(), extensions.end(), e.path().extension().string()) != extensions.end())
                names.push_back(fs::relative(e.path(), base, ec).replace_extension().generic_string());
        std::sort(names.begin(), names.end());
        // Files that differ only in extension give the same name, so that asset is loaded once.
        // The sort puts equal names side by side, as unique needs, and makes the order of errors
        // independent of the directory listing.
        names.erase(std::unique(names.begin(), names.end()), names.end());
        for (const auto& n : names) f(n);
    };
    each("prefabs", [&](const std::string& n) { Prefab(n); });
    for (const auto& [kind, folder] : AssetLibrary::KindFolders())
        each(
            folder,
            [&, k = kind](const std::string& n) {
                // The loaded asset is dropped; only the reports matter here. Prefabs already tried
                // by a scene come from the cache and do not report again.
                assets_.Load(k, n, [&](const std::string& f, const std::string& p, const std::string& m) {
                    errors_.push_back({f, p, m});
                });
            },
            AssetLibrary::KindExtensions(kind));
}

}  // namespace platform
