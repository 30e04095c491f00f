/*
 * Puts a JSON level into one fixed text layout. Canonical first rebuilds the value with its known
 * members in a set order, at the top and inside the camera, roads and waves. Write then lays it
 * out recursively, using Inline to get the one-line form of each value and breaking up only those
 * that are too wide. Parsed text goes through the same two steps as a value built in memory.
 */
#include "game/flow/LevelWriter.h"

#include <algorithm>
#include <vector>

namespace game {

using nlohmann::ordered_json;

namespace {

constexpr size_t kWidth = 120;
constexpr size_t kIndent = 2;

// The order a reader of the level expects, from what sets the scene to what fills it.
const std::vector<std::string> kLevelKeys = {
    "palette",     "firstCoins",  "moneyReward", "unlockedCards", "unlockedPowerupCards",
    "camera",      "base",        "roads",       "waves",         "longTime",
    "enemyHealth", "enemyDamage", "scenery",     "emplacements",  "minePlaces"};
const std::vector<std::string> kCameraKeys = {"position", "rotation", "fieldOfView"};
const std::vector<std::string> kRoadKeys = {"points", "spawn"};
const std::vector<std::string> kSpawnKeys = {"position", "rotation"};
const std::vector<std::string> kWaveKeys = {"enemy", "count", "road", "health", "damage", "scale"};

// `v`'s members with `order`'s keys first, in that order, and the rest as written.
ordered_json Ordered(const ordered_json& v, const std::vector<std::string>& order) {
    // A value of the wrong kind passes through untouched, so a malformed level is still written
    // out.
    if (!v.is_object()) return v;
    ordered_json out = ordered_json::object();
    for (const std::string& key : order)
        if (v.contains(key)) out[key] = v[key];
    // Second pass: members not named in `order` are kept, in their own sequence, after the named
    // ones.
    for (auto it = v.begin(); it != v.end(); ++it)
        if (std::find(order.begin(), order.end(), it.key()) == order.end()) out[it.key()] = it.value();
    return out;
}

ordered_json EachOrdered(const ordered_json& list, const std::vector<std::string>& order) {
    if (!list.is_array()) return list;
    ordered_json out = ordered_json::array();
    for (const ordered_json& v : list) out.push_back(Ordered(v, order));
    return out;
}

ordered_json Road(const ordered_json& road) {
    ordered_json out = Ordered(road, kRoadKeys);
    // Assigning to a key that is already present keeps its position in an ordered_json, so the
    // order set above survives.
    if (out.is_object() && out.contains("spawn")) out["spawn"] = Ordered(out["spawn"], kSpawnKeys);
    return out;
}

ordered_json Canonical(const ordered_json& level) {
    ordered_json out = Ordered(level, kLevelKeys);
    if (!out.is_object()) return out;
    if (out.contains("camera")) out["camera"] = Ordered(out["camera"], kCameraKeys);
    if (out.contains("waves")) out["waves"] = EachOrdered(out["waves"], kWaveKeys);
    if (out.contains("roads") && out["roads"].is_array()) {
        ordered_json roads = ordered_json::array();
        for (const ordered_json& r : out["roads"]) roads.push_back(Road(r));
        out["roads"] = roads;
    }
    return out;
}

// The value on one line: ", " between members, ": " after a key.
std::string Inline(const ordered_json& v) {
    if (v.is_object() && !v.empty()) {
        std::string s = "{";
        // Keys go through dump() too, which quotes and escapes them. Empty containers skip both
        // branches and come out of dump() as {} or [].
        for (auto it = v.begin(); it != v.end(); ++it)
            s += (it == v.begin() ? "" : ", ") + ordered_json(it.key()).dump() + ": " + Inline(it.value());
        return s + "}";
    }
    if (v.is_array() && !v.empty()) {
        std::string s = "[";
        for (size_t i = 0; i < v.size(); ++i) s += (i ? ", " : "") + Inline(v[i]);
        return s + "]";
    }
    return v.dump();
}

// Appends `v` after `lead` (the indent and key already written) at `depth`; `tail` is what follows
// it on its line (a comma, or nothing).
void Write(std::string& out, const std::string& lead, const ordered_json& v, size_t depth, const char* tail) {
    std::string flat = Inline(v);
    const bool container = (v.is_object() || v.is_array()) && !v.empty();
    // A lead of 14, a flat text of 105 and a comma make 120 and stay on one line; one more byte
    // breaks the value up. Depth 0 is excluded, so a level with members is broken up however short
    // it is.
    if (!container || (depth > 0 && lead.size() + flat.size() + std::char_traits<char>::length(tail) <= kWidth)) {
        out += lead + flat + tail + "\n";
        return;
    }
    const std::string inner((depth + 1) * kIndent, ' ');
    out += lead + (v.is_object() ? "{" : "[") + "\n";
    size_t i = 0;
    for (auto it = v.begin(); it != v.end(); ++it, ++i) {
        const char* comma = i + 1 < v.size() ? "," : "";
        // Array elements have no key, and asking an array iterator for one throws, so the kind is
        // checked first.
        std::string key = v.is_object() ? ordered_json(it.key()).dump() + ": " : "";
        Write(out, inner + key, it.value(), depth + 1, comma);
    }
    // The tail belongs after the closing bracket, since a broken-up value ends there.
    out += std::string(depth * kIndent, ' ') + (v.is_object() ? "}" : "]") + tail + "\n";
}

}  // namespace

std::string WriteLevel(const ordered_json& level) {
    std::string out;
    Write(out, "", Canonical(level), 0, "");
    return out;
}

std::string FormatLevelText(const std::string& text) { return WriteLevel(ordered_json::parse(text)); }

}  // namespace game
