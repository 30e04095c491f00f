/*
 * Checks level files against the camera's geometry without running a scene. The camera prefab
 * gives a lens and pan limits, a scene file gives the level folder and how its enemy kinds wait,
 * and the soldier prefab gives a box to measure. Each readable level then gets a view built from
 * its own pose, through which its roads, spawn points, rocket stops and flags are tested. Faults
 * gather in one shared list, in order of level file name. Input that is missing or malformed
 * mostly skips the check that needs it instead of adding an error.
 */
#include "app/ViewCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "game/enemies/RocketmanControllerEnemy.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace roadhold {

using nlohmann::json;
using platform::ContentErrors;
using platform::Quaternion;
using platform::Vector3;
namespace fs = std::filesystem;

namespace {

// The stretch of every road before the base that the default view shows whole.
constexpr float kRoadInView = 40;
// Sampling distance along a road; a stretch that leaves the view and returns between two samples
// goes unnoticed, so a larger step makes the check coarser.
constexpr float kRoadStep = 0.5f;
// The screen the game is laid out for; one pan is a drag across the whole of it.
constexpr float kScreenWidth = 1280, kScreenHeight = 720;
// The least height, in rows of that screen, that a unit on a road's last stretch keeps.
constexpr float kLeastSoldierRows = 32;
// Rig positions tried within one pan, on a grid this fine.
constexpr float kPanStep = 1;
const char* const kCameraPrefab = "prefabs/command/battle_camera.json";
const char* const kSoldierPrefab = "prefabs/army/rifleman.json";

// Yields a value only for a regular file whose root is a JSON object, so callers may look up keys
// on the result straight away.
std::optional<json> ReadJson(const fs::path& p) {
    std::error_code ec;
    if (!fs::is_regular_file(p, ec)) return std::nullopt;
    std::ifstream in(p);
    // With exceptions turned off, a syntax error comes back as a discarded value, which the next
    // test turns into no result.
    json j = json::parse(in, nullptr, false);
    // Files that do not parse are reported by the loader.
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    return j;
}

// Accepts exactly three numbers. The key is tested before it is indexed because operator[] on a
// const json object requires the key to exist.
std::optional<Vector3> Vec(const json& node, const char* key) {
    if (!node.is_object() || !node.contains(key)) return std::nullopt;
    const json& v = node[key];
    if (!v.is_array() || v.size() != 3) return std::nullopt;
    for (const json& c : v)
        if (!c.is_number()) return std::nullopt;
    return Vector3(v[0].get<float>(), v[1].get<float>(), v[2].get<float>());
}

// Content is edited by hand: a key of the wrong kind reads as absent here, and the loader names it.
float Num(const json& node, const char* key, float otherwise) {
    return node.is_object() && node.contains(key) && node[key].is_number() ? node[key].get<float>() : otherwise;
}

std::string Str(const json& node, const char* key, const std::string& otherwise = "") {
    return node.is_object() && node.contains(key) && node[key].is_string() ? node[key].get<std::string>() : otherwise;
}

// Returns the first component of that type as a pointer into `node`, so the document must outlive
// the result. Null covers both a missing list and a missing type.
const json* ComponentOf(const json& node, const std::string& type) {
    if (!node.is_object() || !node.contains("components") || !node["components"].is_array()) return nullptr;
    for (const json& c : node["components"])
        if (Str(c, "type") == type) return &c;
    return nullptr;
}

// Looks at direct children only, and like ComponentOf returns a pointer into the caller's
// document.
const json* Child(const json& node, const std::string& name) {
    if (!node.is_object() || !node.contains("children") || !node["children"].is_array()) return nullptr;
    for (const json& c : node["children"])
        if (Str(c, "name") == name) return &c;
    return nullptr;
}

// Entries that are not numbers are dropped, so [1, "a", 3] gives two values. Callers compare the
// size with the count they need, which rejects such a list as a whole.
std::vector<float> Floats(const json& c, const char* key) {
    std::vector<float> out;
    if (c.contains(key) && c[key].is_array())
        for (const json& v : c[key])
            if (v.is_number()) out.push_back(v.get<float>());
    return out;
}

std::string Text(const Vector3& p) {
    char s[96];
    std::snprintf(s, sizeof s, "[%g, %g, %g]", p.x, p.y, p.z);
    return s;
}

// What the battle camera's prefab says about what a level's pose shows and how far it pans.
struct Rig {
    // Vertical angle in degrees; ReadView derives the width from it and the aspect. A level's own
    // camera may override it.
    float fieldOfView = 60;
    float aspect = 16.0f / 9.0f;
    float panX = 0, panZ = 0;  // the pan target's travel in one drag across the screen
    // Index 0 is x and index 1 is z. The wide defaults stand for no limit until bounds or walls
    // narrow them.
    float least[2] = {-1e4f, -1e4f}, greatest[2] = {1e4f, 1e4f};  // where the rig may go, x and z
};

// A wall stops the rig's box where the two meet.
void TightenByWalls(const json& camera, float rigHalf, Rig& rig) {
    const json* walls = Child(camera, "Walls");
    if (!walls || !walls->contains("children") || !(*walls)["children"].is_array()) return;
    for (const json& w : (*walls)["children"]) {
        const json* state = ComponentOf(w, "WallState");
        const json* box = ComponentOf(w, "BoxCollider");
        auto at = Vec(w, "position");
        if (!state || !box || !at) continue;
        std::vector<float> size = Floats(*box, "size");
        if (size.size() != 3) continue;
        // A wall without a numeric `whichWall` reads as -1 and falls to the default case, leaving
        // the limits alone.
        switch (static_cast<int>(Num(*state, "whichWall", -1))) {
            case 0:
                // The limit applies to the rig's centre, so both half sizes count: a wall at x =
                // -60, 2 m thick, with a rig half size of 1 gives -60 + 1 + 1 = -58. Taking the
                // max keeps a stricter limit already set.
                rig.least[0] = std::max(rig.least[0], at->x + size[0] / 2 + rigHalf);
                break;
            case 1:
                rig.greatest[0] = std::min(rig.greatest[0], at->x - size[0] / 2 - rigHalf);
                break;
            case 2:
                rig.least[1] = std::max(rig.least[1], at->z + size[2] / 2 + rigHalf);
                break;
            case 3:
                rig.greatest[1] = std::min(rig.greatest[1], at->z - size[2] / 2 - rigHalf);
                break;
            default:
                break;
        }
    }
}

// Lens and pan component are both required, and without them there is no rig and CheckViews checks
// nothing. Other missing values fall back to defaults.
std::optional<Rig> ReadRig(const std::string& contentDir) {
    auto prefab = ReadJson(fs::path(contentDir) / kCameraPrefab);
    if (!prefab) return std::nullopt;
    const json* holder = Child(*prefab, "Rig");
    const json* camera = holder ? Child(*holder, "Camera") : nullptr;
    const json* lens = camera ? ComponentOf(*camera, "Camera") : nullptr;
    const json* pan = camera ? ComponentOf(*camera, "CamCam") : nullptr;
    if (!lens || !pan) return std::nullopt;
    Rig rig;
    rig.fieldOfView = Num(*lens, "fieldOfView", rig.fieldOfView);
    // Without a narrowest aspect the lens stays as it is on any screen; 16:9 is the one laid out for.
    rig.aspect = Num(*lens, "narrowestAspect", 0);
    if (!(rig.aspect > 0)) rig.aspect = 16.0f / 9.0f;
    float sensitivity = Num(*pan, "sensitivity", 0.1f);
    // Sensitivity is world distance per pixel dragged: at 0.1 a full drag moves 128 along x and 72
    // along z.
    rig.panX = kScreenWidth * sensitivity;
    rig.panZ = kScreenHeight * sensitivity;
    std::vector<float> bounds = Floats(*pan, "bounds");
    // The order is least x, greatest x, least z, greatest z. A list of another length leaves the
    // wide defaults in place.
    if (bounds.size() == 4) {
        rig.least[0] = bounds[0], rig.greatest[0] = bounds[1];
        rig.least[1] = bounds[2], rig.greatest[1] = bounds[3];
    }
    float rigHalf = 0;
    if (const json* box = ComponentOf(*holder, "BoxCollider")) {
        std::vector<float> size = Floats(*box, "size");
        // The larger horizontal side gives one margin that serves walls on both axes.
        if (size.size() == 3) rigHalf = std::max(size[0], size[2]) / 2;
    }
    // Must follow the bounds, which overwrite the limits, whereas walls only tighten what is
    // already there.
    TightenByWalls(*prefab, rigHalf, rig);
    return rig;
}

// A level's start pose through the rig's lens.
struct View {
    Vector3 eye;
    Quaternion turn;
    float tanHalfHeight = 1, tanHalfWidth = 1;

    // Turns the point into camera space, where z is depth, and compares it with the frustum at
    // that depth. With tanHalfHeight 0.5, a point 20 deep shows up to 10 above or below the axis.
    // `shift` moves the eye, which is how WithinOnePan tries other rig positions.
    bool Shows(const Vector3& p, const Vector3& shift = Vector3(0, 0, 0)) const {
        Vector3 local = Quaternion::Inverse(turn) * (p - eye - shift);
        // Points behind the eye or almost on it are rejected before the slope test.
        if (local.z <= 0.1f) return false;
        return std::fabs(local.x) <= local.z * tanHalfWidth && std::fabs(local.y) <= local.z * tanHalfHeight;
    }
};

std::optional<View> ReadView(const json& level, const Rig& rig) {
    if (!level.contains("camera")) return std::nullopt;
    const json& c = level["camera"];
    auto position = Vec(c, "position");
    auto rotation = Vec(c, "rotation");
    if (!position || !rotation) return std::nullopt;
    float fov = rig.fieldOfView;
    if (c.contains("fieldOfView") && c["fieldOfView"].is_number()) fov = c["fieldOfView"].get<float>();
    // At 180 degrees the half angle reaches 90, where the tangent has no finite value; zero or
    // less leaves no view at all.
    if (!(fov > 0 && fov < 180)) return std::nullopt;
    View v;
    v.eye = *position;
    v.turn = Quaternion::Euler(*rotation);
    // For 60 degrees this is tan 30, about 0.577, and at 16:9 the half width comes to about 1.026.
    v.tanHalfHeight = std::tan(fov * 0.5f * platform::Mathf::Deg2Rad);
    v.tanHalfWidth = v.tanHalfHeight * rig.aspect;
    return v;
}

// Whether a drag of at most one screen moves the view onto `p`, the rig staying where it may go.
bool WithinOnePan(const View& view, const Rig& rig, const Vector3& p) {
    // Intersects the reach of one drag with the rig's room: from x = 10 with panX 128 and limits
    // of -50 to 50, the search runs from -50 to 50 and not from -118 to 138.
    float x0 = std::max(rig.least[0], view.eye.x - rig.panX), x1 = std::min(rig.greatest[0], view.eye.x + rig.panX);
    float z0 = std::max(rig.least[1], view.eye.z - rig.panZ), z1 = std::min(rig.greatest[1], view.eye.z + rig.panZ);
    // A pose outside the rig's room stays where it is until the player drags.
    x0 = std::min(x0, view.eye.x), x1 = std::max(x1, view.eye.x);
    // Including the eye also keeps the ranges from being empty: an eye at 70, with panX 10 and a
    // greatest x of 50, gives 60 to 50 above, which becomes 60 to 70 here.
    z0 = std::min(z0, view.eye.z), z1 = std::max(z1, view.eye.z);
    // The small allowance keeps rounding in the repeated additions from dropping the last
    // position. The shift has no y part because a pan keeps the camera's height.
    for (float x = x0; x <= x1 + 1e-3f; x += kPanStep)
        for (float z = z0; z <= z1 + 1e-3f; z += kPanStep)
            if (view.Shows(p, Vector3(x - view.eye.x, 0, z - view.eye.z))) return true;
    return false;
}

std::vector<Vector3> Points(const json& road) {
    std::vector<Vector3> out;
    if (road.is_object() && road.contains("points") && road["points"].is_array())
        for (const json& p : road["points"]) {
            // Wrapping the bare array under a key lets Vec validate it. A malformed point is left
            // out, so its neighbours become joined directly.
            json holder = {{"p", p}};
            if (auto v = Vec(holder, "p")) out.push_back(*v);
        }
    return out;
}

// The road's last stretch before the base, a point every step from the base end.
std::vector<Vector3> LastStretch(const std::vector<Vector3>& road) {
    std::vector<Vector3> out;
    float walked = 0;
    // Walks backwards from the last point, which is the base end. With two 30 m segments, the
    // first is sampled whole and the second only for its first 10 m. A road of fewer than two
    // points gives an empty stretch, and so no errors.
    for (size_t i = road.size(); i > 1 && walked <= kRoadInView; --i) {
        Vector3 a = road[i - 1], b = road[i - 2];
        float length = Vector3::Distance(a, b);
        // A zero-length segment, from a repeated point, passes once with t = 0; the guard below
        // then avoids dividing by zero.
        for (float t = 0; t <= length && walked + t <= kRoadInView; t += kRoadStep)
            out.push_back(length > 0 ? a + (b - a) * (t / length) : a);
        walked += length;
    }
    return out;
}

// A soldier's collider box, which his model fills: how a unit on the field reads.
struct Soldier {
    Vector3 size, center;
};

// No result means the height check is skipped while the other checks still run. A missing or
// incomplete centre counts as zero.
std::optional<Soldier> ReadSoldier(const std::string& contentDir) {
    auto prefab = ReadJson(fs::path(contentDir) / kSoldierPrefab);
    const json* box = prefab ? ComponentOf(*prefab, "BoxCollider") : nullptr;
    if (!box) return std::nullopt;
    std::vector<float> size = Floats(*box, "size"), center = Floats(*box, "center");
    if (size.size() != 3) return std::nullopt;
    Soldier s{Vector3(size[0], size[1], size[2]), Vector3(0, 0, 0)};
    if (center.size() == 3) s.center = Vector3(center[0], center[1], center[2]);
    return s;
}

// How many rows of the screen a soldier standing at `p` covers.
float SoldierRows(const View& view, const Soldier& soldier, const Vector3& p) {
    // Projects the eight corners of the box, kept aligned to the world axes, and measures from the
    // highest to the lowest. The extremes start far outside any real row, so the first corner
    // replaces both.
    float top = -1e9f, bottom = 1e9f;
    for (int corner = 0; corner < 8; ++corner) {
        // The three low bits of `corner` choose the side on x, y and z: corner 5, binary 101, is
        // +x, -y, +z.
        Vector3 offset((corner & 1 ? 0.5f : -0.5f) * soldier.size.x, (corner & 2 ? 0.5f : -0.5f) * soldier.size.y,
                       (corner & 4 ? 0.5f : -0.5f) * soldier.size.z);
        Vector3 local = Quaternion::Inverse(view.turn) * (p + soldier.center + offset - view.eye);
        // A corner at or behind the eye cannot be projected; zero rows makes the caller treat the
        // soldier as too small.
        if (local.z <= 0.1f) return 0;
        // Maps the view's upper edge to row 360 and its centre to 0. Seen level with a 60 degree
        // lens, a 1.8 m height covers about 37 rows at 30 m but only about 28 at 40 m, which is
        // below the least allowed.
        float row = local.y / local.z / view.tanHalfHeight * (kScreenHeight / 2);
        top = std::max(top, row), bottom = std::min(bottom, row);
    }
    return top - bottom;
}

// How an enemy kind holds a level: where it stands and waits for a unit to come near.
enum class Waits { Never, AtSpawn, AtFlags, ShortOfBase };

// Decides by the controller on the prefab's root. The first match wins, and a kind with none of
// these controllers is never checked for waiting places.
Waits WaitingOf(const json& prefab) {
    if (ComponentOf(prefab, "HelicopterControllerEnemy") || ComponentOf(prefab, "TowermanControllerEnemy"))
        return Waits::AtSpawn;
    if (ComponentOf(prefab, "HummerControllerEnemy")) return Waits::AtFlags;
    if (ComponentOf(prefab, "RocketmanControllerEnemy")) return Waits::ShortOfBase;
    return Waits::Never;
}

// What the scene's "levels" section supplies: where level files lie, relative to the content
// folder, and how the kinds named in waves behave.
struct Rules {
    std::string folder;
    std::map<std::string, Waits> kinds;  // enemy name in the waves
};

std::optional<Rules> ReadRules(const std::string& contentDir) {
    std::error_code ec;
    fs::path scenes = fs::path(contentDir) / "scenes";
    if (!fs::is_directory(scenes, ec)) return std::nullopt;
    for (const auto& entry : fs::directory_iterator(scenes, ec)) {
        auto scene = ReadJson(entry.path());
        // Scene files without a "levels" object are passed over, and the first one found that has
        // it supplies the rules.
        if (!scene || !scene->contains("levels") || !(*scene)["levels"].is_object()) continue;
        const json& section = (*scene)["levels"];
        Rules rules;
        rules.folder = Str(section, "folder", "levels");
        if (section.contains("roster") && section["roster"].is_array())
            for (const json& e : section["roster"]) {
                if (!e.is_object() || !e.contains("enemy") || !e["enemy"].is_string() || !e.contains("prefab") ||
                    !e["prefab"].is_string())
                    continue;
                auto prefab = ReadJson(fs::path(contentDir) / "prefabs" / (e["prefab"].get<std::string>() + ".json"));
                // An unreadable prefab is recorded as Never, so its waves get no place check. If
                // an enemy is listed twice, the later entry replaces the earlier.
                rules.kinds[e["enemy"].get<std::string>()] = prefab ? WaitingOf(*prefab) : Waits::Never;
            }
        return rules;
    }
    return std::nullopt;
}

// Runs the checks for one level. Apart from the file name it holds references, so the arguments
// must outlive it; CheckViews creates one per level and drops it after Check, which also starts
// `reported_` afresh.
class LevelViews {
public:
    LevelViews(const std::string& contentDir, const std::string& file, const json& level, const View& view,
               const Rig& rig, const std::optional<Soldier>& soldier, ContentErrors& out)
        : dir_(contentDir), file_(file), level_(level), view_(view), rig_(rig), soldier_(soldier), out_(out) {}

    void Check(const Rules& rules) {
        // "roads" must be present and an array; CheckViews makes sure of that before it gets here.
        const json& roads = level_["roads"];
        for (size_t i = 0; i < roads.size(); ++i) CheckRoad(roads[i], "roads[" + std::to_string(i) + "].points");
        if (!level_.contains("waves") || !level_["waves"].is_array()) return;
        bool flagsChecked = false;
        const json& waves = level_["waves"];
        for (size_t w = 0; w < waves.size(); ++w) {
            const json& wave = waves[w];
            if (!wave.is_object() || !wave.contains("enemy") || !wave["enemy"].is_string()) continue;
            auto kind = rules.kinds.find(wave["enemy"].get<std::string>());
            // Waves count roads from 1, so road 2 becomes index 1. A missing or non-numeric road
            // becomes -1, and the range test below skips the wave.
            int road = static_cast<int>(Num(wave, "road", 0)) - 1;
            if (kind == rules.kinds.end() || road < 0 || road >= static_cast<int>(roads.size())) continue;
            if (kind->second == Waits::AtSpawn) CheckSpawn(roads, static_cast<size_t>(road), kind->first);
            if (kind->second == Waits::ShortOfBase) CheckStop(roads, static_cast<size_t>(road), w);
            // Flags belong to the level and not to a road, so one pass serves all its jeep waves.
            if (kind->second == Waits::AtFlags && !flagsChecked) flagsChecked = CheckFlags();
        }
    }

private:
    void Error(const std::string& path, const std::string& message) { out_.push_back({file_, path, message}); }

    // Reports at most one fault per road. Visibility comes first, and a road that leaves the view
    // is not measured for soldier height.
    void CheckRoad(const json& road, const std::string& path) {
        std::vector<Vector3> stretch = LastStretch(Points(road));
        for (const Vector3& p : stretch)
            if (!view_.Shows(p))
                return Error(path, "the last 40 m of this road must lie inside the default view (\"camera\"), but " +
                                       Text(p) + " is outside it");
        if (!soldier_) return;
        for (const Vector3& p : stretch) {
            float rows = SoldierRows(view_, *soldier_, p);
            if (rows >= kLeastSoldierRows) continue;
            char said[160];
            std::snprintf(said, sizeof said,
                          "a soldier at %s on the last 40 m of this road stands %.0f px tall in the default view at "
                          "1280 x 720, under 32",
                          Text(p).c_str(), rows);
            return Error(path, said);
        }
    }

    void CheckSpawn(const json& roads, size_t road, const std::string& kind) {
        std::string path = "roads[" + std::to_string(road) + "].spawn.position";
        // Several waves may share a road, so a spawn point already reported is not reported again;
        // the message names the kind that met it first.
        if (!roads[road].is_object() || !roads[road].contains("spawn") || reported_.count(path)) return;
        auto at = Vec(roads[road]["spawn"], "position");
        if (!at || WithinOnePan(view_, rig_, *at)) return;
        reported_[path] = true;
        Error(path, "\"" + kind + "\" waits at this spawn point " + Text(*at) +
                        ", more than one pan from the default view (\"camera\")");
    }

    // A rocket trooper walks straight at the base's ground point and stops to fire this far off.
    void CheckStop(const json& roads, size_t road, size_t wave) {
        if (!roads[road].is_object() || !roads[road].contains("spawn")) return;
        auto from = Vec(roads[road]["spawn"], "position");
        // A level without a readable base position is measured from the origin.
        Vector3 base = Vec(level_.contains("base") ? level_["base"] : json(), "position").value_or(Vector3(0, 0, 0));
        if (!from) return;
        // Both heights are dropped so that the distance and the stop lie on the ground plane.
        base.y = 0;
        Vector3 line = *from - base;
        line.y = 0;
        // From a spawn this close, the computed stop would lie beyond the spawn or on it. Leaving
        // here also keeps a zero-length line from being normalized.
        if (line.magnitude() <= game::RocketmanControllerEnemy::kFiringDistance) return;
        // With the base at the origin, a spawn at [0, 0, 100] and a firing distance of 30, the
        // stop would be [0, 0, 30].
        Vector3 stop = base + line.normalized() * game::RocketmanControllerEnemy::kFiringDistance;
        if (WithinOnePan(view_, rig_, stop)) return;
        Error("waves[" + std::to_string(wave) + "]", "rocket troopers from road " + std::to_string(road + 1) +
                                                         " stop at " + Text(stop) +
                                                         ", more than one pan from the default view (\"camera\")");
    }

    // Jeeps roam between the flags of the level's scenery.
    bool CheckFlags() {
        if (!level_.contains("scenery") || !level_["scenery"].is_array()) return true;
        const json& scenery = level_["scenery"];
        for (size_t i = 0; i < scenery.size(); ++i) {
            const json& node = scenery[i];
            if (!node.is_object() || !node.contains("prefab") || !node["prefab"].is_string()) continue;
            auto prefab = ReadJson(fs::path(dir_) / "prefabs" / (node["prefab"].get<std::string>() + ".json"));
            if (!prefab || !prefab->contains("children") || !(*prefab)["children"].is_array()) continue;
            Vector3 origin = Vec(node, "position").value_or(Vector3(0, 0, 0));
            for (const json& flag : (*prefab)["children"]) {
                // A flag's position is an offset from its scenery node: a node at [10, 0, 5] with
                // a flag at [3, 0, 0] puts it at [13, 0, 5].
                auto at = Vec(flag, "position");
                // Only children that carry a FlagController and the "Reachable" tag count as
                // places a jeep goes to.
                if (!at || !ComponentOf(flag, "FlagController") || Str(flag, "tag") != "Reachable") continue;
                if (WithinOnePan(view_, rig_, origin + *at)) continue;
                Error("scenery[" + std::to_string(i) + "]",
                      "jeeps roam to its flag \"" + Str(flag, "name") + "\" at " + Text(origin + *at) +
                          ", more than one pan from the default view (\"camera\")");
            }
        }
        // True means the pass was made, not that the flags passed; the caller uses it to avoid
        // reading the scenery prefabs again.
        return true;
    }

    const std::string& dir_;
    std::string file_;
    const json& level_;
    const View& view_;
    const Rig& rig_;
    const std::optional<Soldier>& soldier_;
    ContentErrors& out_;
    std::map<std::string, bool> reported_;
};

}  // namespace

ContentErrors CheckViews(const std::string& contentDir) {
    ContentErrors out;
    auto rig = ReadRig(contentDir);
    auto rules = ReadRules(contentDir);
    auto soldier = ReadSoldier(contentDir);
    // Without a rig or rules there is nothing to measure against, so the list stays empty. A
    // missing soldier does not stop the run.
    if (!rig || !rules) return out;
    std::error_code ec;
    fs::path folder = fs::path(contentDir) / rules->folder;
    if (!fs::is_directory(folder, ec)) return out;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    // Directory iteration has no defined order; sorting keeps the errors in the same order from
    // run to run.
    std::sort(files.begin(), files.end());
    for (const fs::path& p : files) {
        auto level = ReadJson(p);
        // A level that cannot be read, or without its roads or pose, is the level checker's to report.
        if (!level || !level->contains("roads") || !(*level)["roads"].is_array()) continue;
        auto view = ReadView(*level, *rig);
        if (!view) continue;
        // Errors name the level relative to the content folder, with forward slashes on every
        // platform.
        std::string file = fs::relative(p, contentDir, ec).generic_string();
        LevelViews(contentDir, file, *level, *view, *rig, soldier, out).Check(*rules);
    }
    return out;
}

}  // namespace roadhold
