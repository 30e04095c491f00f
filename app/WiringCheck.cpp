/*
 * Walks the .json files under the content folder's prefabs and scenes and reports wiring that
 * parses but spoils an attack. CheckWiring reads the sources once and passes over them twice: the
 * first pass gathers the layers of the player's side's triggers, the second checks each node
 * against that set. The passes can't be merged, because a weapon in one file may name a layer that
 * turns up only in a later one. Both go through the same walker, which supplies the JSON path for
 * reports and tells whether a node hangs below a moving body.
 */
#include "app/WiringCheck.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <vector>

namespace roadhold {

using nlohmann::json;
using platform::ContentError;
using platform::ContentErrors;
namespace fs = std::filesystem;

namespace {

struct Source {
    std::string file;  // relative to the content folder
    // Must stay unchanged during a walk: Components hands out pointers into this tree.
    json root;
};

// Null stands for a node without a usable list. The contains test has to come first, since
// operator[] on a const json is undefined for a missing key.
const json* Components(const json& node) {
    return node.is_object() && node.contains("components") && node["components"].is_array() ? &node["components"]
                                                                                            : nullptr;
}

bool HasComponent(const json& node, const std::string& type) {
    if (const json* list = Components(node))
        for (const json& c : *list)
            if (c.is_object() && c.value("type", "") == type) return true;
    return false;
}

// A trigger with no layer therefore puts "Default" among the stop layers, and a weapon mask naming
// "Default" is then reported.
std::string LayerOf(const json& node) {
    return node.is_object() && node.contains("layer") && node["layer"].is_string() ? node["layer"].get<std::string>()
                                                                                   : "Default";
}

// Calls `visit(node, path, movingAncestor)` for every object node of a file.
template <class Visit>
void Walk(const json& node, const std::string& path, bool moving, Visit&& visit) {
    if (!node.is_object()) return;
    // The node gets its ancestors' flag, not its own: a pool on the same node as a controller does
    // not count as carried by it.
    visit(node, path, moving);
    // Once set, the flag holds for the whole subtree below.
    bool movesChildren = moving;
    for (const char* body : {"TankControllerEnemy", "VehicleControllerEnemy", "BikeControllerEnemy",
                             "HummerControllerEnemy", "HelicopterControllerEnemy"})
        movesChildren = movesChildren || HasComponent(node, body);
    if (node.contains("children") && node["children"].is_array())
        for (size_t i = 0; i < node["children"].size(); ++i)
            Walk(node["children"][i], path + (path.empty() ? "" : ".") + "children[" + std::to_string(i) + "]",
                 movesChildren, visit);
}

// Each entry of "objects" is a root of its own, with paths such as "objects[3].children[0]". A
// file without that array is a single node with an empty path, so its first child is
// "children[0]".
template <class Visit>
void WalkFile(const Source& s, Visit&& visit) {
    if (s.root.contains("objects") && s.root["objects"].is_array()) {
        for (size_t i = 0; i < s.root["objects"].size(); ++i)
            Walk(s.root["objects"][i], "objects[" + std::to_string(i) + "]", false, visit);
    } else {
        Walk(s.root, "", false, visit);
    }
}

std::string At(const std::string& path, const std::string& key) { return path.empty() ? key : path + "." + key; }

// Missing, null, empty array and empty string all count as unwired. Whether a filled reference
// leads anywhere is not looked at.
bool Wired(const json& c, const char* field) {
    if (!c.contains(field)) return false;
    const json& v = c[field];
    return !(v.is_null() || (v.is_array() && v.empty()) || (v.is_string() && v.get<std::string>().empty()));
}

// Gives one report per component, however many of its three flash fields are unwired.
void CheckHealth(const Source& s, const json& node, const std::string& path, ContentErrors& out) {
    const json* list = Components(node);
    if (!list) return;
    for (size_t i = 0; i < list->size(); ++i) {
        const json& c = (*list)[i];
        std::string type = c.is_object() ? c.value("type", "") : "";
        if (type != "HealthController" && type != "HealthControllerEnemy") continue;
        std::string p = At(path, "components[" + std::to_string(i) + "]");
        // The bar is a required reference of both health types: the loader reports it by field.
        if (!Wired(c, "renderes") || !Wired(c, "whiteMat") || !Wired(c, "normalMat"))
            out.push_back({s.file, p, type + " has no hit flash wired (renderes, whiteMat and normalMat)"});
    }
}

bool IsBulletPool(const json& node) {
    // The managers are looked for on this node only. A prefab reference is judged by its path, and
    // rfind from position 0 makes that a starts-with test.
    if (HasComponent(node, "BulletManagerEnemy") || HasComponent(node, "BulletManagerSoldier")) return true;
    return node.contains("prefab") && node["prefab"].is_string() &&
           node["prefab"].get<std::string>().rfind("combat/bullets/", 0) == 0;
}

// Layers a friendly shot must pass: the base's and those of the player's side's trigger volumes.
std::set<std::string> FriendlyStopLayers(const std::vector<Source>& sources) {
    std::set<std::string> layers;
    for (const Source& s : sources)
        WalkFile(s, [&](const json& node, const std::string&, bool) {
            bool trigger = false;
            if (const json* list = Components(node))
                for (const json& c : *list) trigger = trigger || (c.is_object() && c.value("isTrigger", false));
            // The trigger and the mark of the player's side must sit on the same node; a tagged
            // parent does not make its children count.
            bool ours = node.value("tag", "") == "Player" || HasComponent(node, "FlagController") ||
                        HasComponent(node, "PointSensor") || HasComponent(node, "CameraHolder");
            if (trigger && ours) layers.insert(LayerOf(node));
        });
    return layers;
}

// Each offending entry gets its own report. If "Sensor" is a stop layer, the mask ["Enemy",
// "Sensor"] on the first component is reported at "components[0].layerMask[1]".
void CheckMask(const Source& s, const json& node, const std::string& path, const std::set<std::string>& stops,
               ContentErrors& out) {
    const json* list = Components(node);
    if (!list) return;
    for (size_t i = 0; i < list->size(); ++i) {
        const json& c = (*list)[i];
        std::string type = c.is_object() ? c.value("type", "") : "";
        if (type != "BulletControllerPlayer" && type != "RocketController") continue;
        if (!c.contains("layerMask") || !c["layerMask"].is_array()) continue;
        const json& mask = c["layerMask"];
        for (size_t m = 0; m < mask.size(); ++m)
            if (mask[m].is_string() && stops.count(mask[m].get<std::string>()))
                out.push_back({s.file,
                               At(path, "components[" + std::to_string(i) + "].layerMask[" + std::to_string(m) + "]"),
                               "friendly shots stop on layer \"" + mask[m].get<std::string>() +
                                   "\", where the player's base or a trigger of the player's side sits"});
    }
}

std::vector<Source> ReadSources(const std::string& contentDir) {
    std::vector<Source> sources;
    std::error_code ec;
    for (const char* folder : {"prefabs", "scenes"}) {
        fs::path dir = fs::path(contentDir) / folder;
        // A missing folder is skipped; with the error code passed in, the test does not throw.
        if (!fs::is_directory(dir, ec)) continue;
        // The order of directory entries is unspecified, so the order of reports between files may
        // differ from one machine to another.
        for (const auto& entry : fs::recursive_directory_iterator(dir, ec)) {
            if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
            std::ifstream in(entry.path());
            // With exceptions switched off, malformed text comes back as a discarded value, which
            // the next test drops.
            json root = json::parse(in, nullptr, false);
            // Files that do not parse are reported by the loader.
            if (root.is_discarded() || !root.is_object()) continue;
            // Forward slashes on every platform, so reports read the same everywhere.
            sources.push_back({fs::relative(entry.path(), contentDir).generic_string(), std::move(root)});
        }
    }
    return sources;
}

}  // namespace

ContentErrors CheckWiring(const std::string& contentDir) {
    std::vector<Source> sources = ReadSources(contentDir);
    std::set<std::string> stops = FriendlyStopLayers(sources);
    ContentErrors out;
    for (const Source& s : sources)
        WalkFile(s, [&](const json& node, const std::string& path, bool moving) {
            CheckHealth(s, node, path, out);
            CheckMask(s, node, path, stops, out);
            if (moving && IsBulletPool(node) && !HasComponent(node, "WorldPool"))
                out.push_back({s.file, path.empty() ? "(root)" : path,
                               "a bullet pool under a moving body: its shots in flight would move with it "
                               "(add WorldPool or place the pool outside the body)"});
        });
    return out;
}

}  // namespace roadhold
