/*
 * Turns the scene's "levels" section and the numbered JSON files beside it into scene objects, and
 * fills the per-level lists of GameManager and CardManager. ReadShared reads the settings common
 * to all levels first, because ReadLevel resolves enemy and palette names against them. Each file
 * then gets its own Reader, whose error count decides what follows: with none the node builders
 * write out the whole level, otherwise only its scenery, emplacements and base are built for
 * checking. The builders index and convert without tests of their own, so they rely on that gate.
 * CheckLevelText sends one level's text through the same steps into a scratch scene.
 */
#include "game/flow/LevelFiles.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "game/combat/HealthControllerEnemy.h"
#include "game/flow/GameManager.h"
#include "platform/content/ContentPath.h"
#include "platform/content/Reflection.h"
#include "platform/scene/ContentDatabase.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneSection.h"

namespace game {

using namespace platform;
using nlohmann::json;

namespace {

// Tied to GameManager's paths1, paths2 and paths3: FillGameManager writes one list per road and
// starts its array with three entries, so a fourth road needs changes there as well.
constexpr int kMaxRoads = 3;
// A spawn point stands at its road's first point; a little slack for hand-typed numbers.
constexpr float kSpawnReach = 0.5f;
// Dirt strips drawn along every road, for the eye only.
constexpr float kStripWidth = 3.0f, kStripThickness = 0.04f, kStripOverlap = 1.5f, kStripLift = 0.02f;
// Replaces the spawn point's own height, and sits a little above kStripLift.
constexpr float kMarkerLift = 0.03f;
// Stands in when a level's `base` names no prefab.
const char* const kDefaultBasePrefab = "scenery/base";
// A lens outside these would show a keyhole or a fish-eye, never a battle.
constexpr int kLeastFieldOfView = 10, kGreatestFieldOfView = 120;

// Bounds far past any level the game ships, so that a level always ends and its numbers stay
// within what a float and the battle can use; docs/content.md lists them.
constexpr double kMaxCoordinate = 10000;
// A waves list longer than kMaxWaves is reported once, and its entries are then not checked one by
// one against their bounds.
constexpr size_t kMaxWaves = 50, kMaxMinePlaces = 6, kMaxRoadPoints = 100, kMaxLevelObjects = 1000;
// Kept as doubles because AtMost compares every number as a double, whole or not.
constexpr double kMaxWaveEnemies = 500, kMaxCoins = 1000000, kMaxUnlocked = 100, kMaxLongTime = 600;
constexpr double kMaxToughness = 1000, kMaxWaveScale = 10;

// Builds the path an error is reported under. The level's top object has the empty path, so its
// keys stand alone: "waves", then "waves[2]", then "waves[2].count".
std::string At(const std::string& path, const std::string& key) { return path.empty() ? key : path + "." + key; }
// Counts from 0, as the JSON list does, although the object names built further down count roads
// from 1.
std::string At(const std::string& path, size_t i) { return path + "[" + std::to_string(i) + "]"; }

// Reports every problem against one file.
class Reader {
public:
    // Keeps a reference to the database, which must outlive the reader; the file name is only the
    // label its errors carry.
    Reader(ContentDatabase& db, std::string file) : db_(db), file_(std::move(file)) {}

    const std::string& file() const { return file_; }
    // Counts what went through this reader only. Problems added straight to the database, such as
    // those of a prefab that failed to build, do not raise it.
    int errors() const { return errors_; }
    // Counting and reporting go together here, since callers take a count of 0 to mean that the
    // level can be built.
    void Error(const std::string& path, const std::string& message) {
        ++errors_;
        db_.AddError({file_, path, message});
    }

    // Returns a pointer into `object`, good only while that JSON stays alive and unchanged. Call
    // OnlyKeys on the same object first, or a misspelt key is reported a second time as missing.
    const json* Need(const json& object, const char* key, const std::string& path) {
        if (object.contains(key)) return &object[key];
        // A misspelt key has been reported as unknown, with this name beside it.
        if (!misspelt_.count(At(path, key))) Error(path, std::string("needs \"") + key + "\"");
        return nullptr;
    }
    // Takes integers only, so 3.0 is refused although its value is whole. `least` is inclusive,
    // and the upper limit is what an int holds.
    std::optional<int> Int(const json& v, const std::string& path, int least) {
        if (!v.is_number_integer()) {
            Error(path, "expected a whole number");
            return std::nullopt;
        }
        // Read as a 64-bit number first, so that the range test comes before the narrowing to int.
        auto n = v.get<long long>();
        if (n < least || n > INT32_MAX) {
            Error(path, "must be " + std::to_string(least) + " or more, is " + v.dump());
            return std::nullopt;
        }
        return static_cast<int>(n);
    }
    // Zero passes here; ReadFactor adds the stricter test for multipliers, which must be above it.
    std::optional<float> Float(const json& v, const std::string& path) {
        if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < 0) {
            Error(path, "expected a number of 0 or more");
            return std::nullopt;
        }
        return v.get<float>();
    }
    // An empty name is refused like a value of the wrong kind, so a returned string has at least
    // one character.
    std::optional<std::string> String(const json& v, const std::string& path) {
        if (v.is_string() && !v.get<std::string>().empty()) return v.get<std::string>();
        Error(path, "expected a name");
        return std::nullopt;
    }
    // [x, y, z]
    std::optional<json> Vector(const json& v, const std::string& path) {
        // `ok` also ends the loop at the first bad element, and a value that is no list of three
        // is never indexed. The accepted value is returned as JSON because it is copied unchanged
        // into the nodes.
        bool ok = v.is_array() && v.size() == 3;
        for (size_t i = 0; ok && i < 3; ++i) ok = v[i].is_number() && std::fabs(v[i].get<double>()) <= kMaxCoordinate;
        if (ok) return v;
        Error(path, "expected [x, y, z], each from -10000 to 10000");
        return std::nullopt;
    }
    // Reports each unknown key, and remembers the known key it was probably meant to be, so that
    // Need stays silent about it. The error still counts, so a misspelt optional key fails the
    // level too.
    void OnlyKeys(const json& object, const std::set<std::string>& known, const std::string& path, const char* what) {
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (known.count(it.key())) continue;
            std::string names = ClosestNames(it.key(), std::vector<std::string>(known.begin(), known.end()));
            // The first name in the list is taken as the nearest one.
            std::string closest = names.substr(0, names.find(','));
            // With "wave" written for "waves" the distance is 1, so "waves" is remembered and Need
            // does not complain again. If the object also holds "waves", Need finds it and there
            // is nothing to silence.
            if (EditDistance(it.key(), closest) <= kMisspelling && !object.contains(closest))
                misspelt_.insert(At(path, closest));
            Error(At(path, it.key()), "unknown " + std::string(what) + " \"" + it.key() + "\" (known: " + names + ")");
        }
    }

private:
    // Edits within which an unknown key is taken for the known one it is nearest.
    static constexpr size_t kMisspelling = 2;
    ContentDatabase& db_;
    std::string file_;
    // Only ever grows, so the errors of one step are the difference between two readings, as
    // ReadShared does for the roster.
    int errors_ = 0;
    std::set<std::string> misspelt_;  // paths of keys reported as misspelt, not as missing
};

// Does no checking: `v` has to be a value that Reader::Vector accepted.
float Coord(const json& v, size_t i) { return v[i].get<float>(); }

// ---- what every level shares: the scene's section ---------------------------------------

struct RosterEntry {
    // The name waves use to ask for this enemy; TemplateName derives the template object's name
    // from it.
    std::string enemy;
    std::string prefab;
    // Goes into the spawner's `shortTimes`, at the position of this entry's template.
    float shortTime = 1;
    float maxHealth = 0;  // the template's own, which a level's `enemyHealth` multiplies
    // The root components' "damage" values ("Type.damage" and value), which `enemyDamage` multiplies.
    std::vector<std::pair<std::string, float>> damages;
    bool loaded = true;  // a template that failed to build has its errors already; the levels go on without it
    bool roams = false;  // it wanders between the level's flags, so a level that sends it needs them
};

// The defaults stand where the section leaves out an optional field. ExpandLevels also takes the
// default `cameraPoses` name when the section could not be read.
struct Shared {
    std::string folder = "levels";
    int finalMoneyReward = 0;
    std::vector<RosterEntry> roster;
    // Written into every level's EnemySpawner before the level's own values, which replace any of
    // the same name.
    json spawner = json::object();
    // Palette name to ground material name.
    std::map<std::string, std::string> palettes;
    std::string cameraPoses = "LevelCameraPoses";
    json baseSet = json::object();  // what every base links to in the scene (its HUD bar)
};

// ReadRoster demands this of an enemy and ReadNodes forbids it in scenery and emplacements.
// Children count as well as the root, and a prefab that did not build answers false.
bool HasEnemyHealth(GameObject* prefab) {
    return prefab && prefab->GetComponentInChildren<HealthControllerEnemy>(true) != nullptr;
}

// By the type's name: the level files are read below the enemies and the scenery they place.
bool HasComponentNamed(GameObject* prefab, const char* typeName) {
    // A name the type registry does not know gives a plain no, the same as a prefab without the
    // component.
    const TypeInfo* type = TypeRegistry::Instance().Find(typeName);
    return prefab && type && prefab->GetComponentInChildren(*type, true) != nullptr;
}
// An enemy template holding the first of these needs a level whose scenery brings the second;
// CheckRoamingWaves compares the two.
const char* const kRoamingEnemy = "HummerControllerEnemy";
const char* const kRoamingFlag = "FlagController";

// The health a level scales: the root's, since that is the one the level's `set` can reach.
float RootEnemyHealth(GameObject* prefab) {
    // Looks at the root alone, unlike HasEnemyHealth. The answer 0 tells TemplateNode that there
    // is no health to scale, so it writes no override.
    auto* h = prefab ? prefab->GetComponent<HealthControllerEnemy>() : nullptr;
    return h ? h->maxHealth : 0;
}

// Every root component's own "damage", whatever the enemy's kind: what its shots carry.
std::vector<std::pair<std::string, float>> RootDamages(GameObject* prefab) {
    std::vector<std::pair<std::string, float>> out;
    if (!prefab) return out;
    for (const auto& c : prefab->components()) {
        // Goes through the reflected fields, so a new enemy component takes part as soon as it
        // reflects a float named "damage"; nothing has to be added here.
        const TypeInfo* type = c->typeInfo();
        const FieldInfo* f = type ? type->FindField("damage") : nullptr;
        // The value is read through a float pointer below, so a "damage" field of another kind
        // must be passed over.
        if (!f || f->type->kind != ValueKind::Float) continue;
        // The key has the "Type.field" form of a node's `set` entries, which lets TemplateNode use
        // it as it is.
        out.push_back({type->name + ".damage", *static_cast<const float*>(f->access(c.get()))});
    }
    return out;
}

// An entry with a missing or unusable field is dropped, so positions in `s.roster` can differ from
// those in the JSON list. Everything after this uses the positions in `s.roster`.
void ReadRoster(Reader& r, ContentDatabase& db, const json& list, Shared& s) {
    if (!list.is_array() || list.empty()) return r.Error("levels.roster", "expected a list of enemies");
    for (size_t i = 0; i < list.size(); ++i) {
        std::string path = At("levels.roster", i);
        const json& e = list[i];
        if (!e.is_object()) {
            r.Error(path, "expected { \"enemy\", \"prefab\", \"shortTime\" }");
            continue;
        }
        r.OnlyKeys(e, {"enemy", "prefab", "shortTime"}, path, "roster field");
        auto name = e.contains("enemy") ? r.String(e["enemy"], At(path, "enemy")) : std::nullopt;
        auto prefab = e.contains("prefab") ? r.String(e["prefab"], At(path, "prefab")) : std::nullopt;
        auto gap = e.contains("shortTime") ? r.Float(e["shortTime"], At(path, "shortTime")) : std::nullopt;
        // A missing key gives an empty value without a message, and one message then covers the
        // whole entry. Values that were present but wrong have been reported by their own reader,
        // so they add nothing here.
        if (!name || !prefab || !gap) {
            if (!e.contains("enemy") || !e.contains("prefab") || !e.contains("shortTime"))
                r.Error(path, "an enemy needs \"enemy\", \"prefab\" and \"shortTime\"");
            continue;
        }
        // Its death must reach the spawner, or its wave never ends. A template that failed to build
        // has said why in its own file.
        GameObject* built = db.Prefab(*prefab);
        if (std::string refusal = built ? std::string() : db.PrefabRefusal(*prefab); !refusal.empty())
            r.Error(At(path, "prefab"), refusal);
        else if (built && !HasEnemyHealth(built))
            r.Error(At(path, "prefab"),
                    "\"" + *prefab + "\" has no HealthControllerEnemy, so its wave could never end");
        // Entered even when its prefab was refused or did not build, so that waves naming this
        // enemy still find it and do not report it as unknown.
        s.roster.push_back({*name, *prefab, *gap, RootEnemyHealth(built), RootDamages(built), built != nullptr,
                            HasComponentNamed(built, kRoamingEnemy)});
    }
}

// Gives nothing back when any part but the roster has an error, since each level would then repeat
// the same fault.
std::optional<Shared> ReadShared(SceneSection& section) {
    Reader r(section.db(), section.sceneFile());
    const json& v = section.value();
    if (!v.is_object()) {
        r.Error("levels", "expected the levels' shared settings");
        return std::nullopt;
    }
    r.OnlyKeys(v, {"folder", "finalMoneyReward", "roster", "spawner", "palettes", "cameraPoses", "baseSet"}, "levels",
               "levels field");
    Shared s;
    if (auto* f = r.Need(v, "folder", "levels"))
        if (auto name = r.String(*f, "levels.folder")) s.folder = *name;
    if (auto* f = r.Need(v, "finalMoneyReward", "levels"))
        if (auto n = r.Int(*f, "levels.finalMoneyReward", 0)) s.finalMoneyReward = *n;
    // A broken roster entry is left out of the levels, which are still read for their own errors.
    const int beforeRoster = r.errors();
    // A missing "roster" key is counted among the roster's errors too, because Need runs between
    // the two readings of the count.
    if (auto* f = r.Need(v, "roster", "levels")) ReadRoster(r, section.db(), *f, s);
    const int rosterErrors = r.errors() - beforeRoster;
    // Only the kind of value is checked here; the fields inside are passed on as they stand.
    if (v.contains("spawner")) {
        if (v["spawner"].is_object())
            s.spawner = v["spawner"];
        else
            r.Error("levels.spawner", "expected EnemySpawner fields");
    }
    // The object test is repeated in the loop's condition because only an object's iterator has
    // keys. A palette with an unusable material is left out of the map.
    if (auto* f = r.Need(v, "palettes", "levels")) {
        if (!f->is_object()) r.Error("levels.palettes", "expected palettes by name, each a ground material");
        for (auto it = f->begin(); f->is_object() && it != f->end(); ++it)
            if (auto m = r.String(it.value(), "levels.palettes." + it.key())) s.palettes[it.key()] = *m;
    }
    if (v.contains("cameraPoses"))
        if (auto name = r.String(v["cameraPoses"], "levels.cameraPoses")) s.cameraPoses = *name;
    if (v.contains("baseSet")) {
        if (v["baseSet"].is_object())
            s.baseSet = v["baseSet"];
        else
            r.Error("levels.baseSet", "expected fields of every level's base (\"Type.field\": value)");
    }
    // With two roster errors and no other, 2 > 2 is false and the levels go on. One more error in
    // the palettes makes it 3 > 2, and the levels are not read.
    if (r.errors() > rosterErrors) return std::nullopt;
    return s;
}

// ---- one level file ---------------------------------------------------------------------

struct Road {
    // Positions and rotations stay JSON because they are written straight back into nodes. A null
    // `spawnPosition` or `spawnRotation` means it could not be read.
    json points;
    json spawnPosition;
    json spawnRotation;
};

// `kind` and `type` start out equal, and both are -1 when the roster has no such enemy. `road`
// counts from 0, while the level file counts from 1.
struct Wave {
    size_t index = 0;  // in the level file's list
    int kind = 0;      // in the roster
    int type = 0;      // in the level's templates: the kind's own, or the wave's toughened copy
    int count = 1;
    int road = 0;
    float health = 1, damage = 1;  // on top of the level's factors, for this wave only
    float scale = 1;               // a toughened wave may look bigger, so the player sees it coming
};

// Holds whatever could be read, with defaults elsewhere. Only a level whose reader counted no
// error has its material, camera and spawn points filled for certain, which is what LevelNode
// needs.
struct Level {
    int number = 0;
    std::string file;
    int firstCoins = 0;
    int moneyReward = 0;
    int unlockedCards = 0;
    int unlockedPowerupCards = 0;
    std::string groundMaterial;
    json cameraPosition, cameraRotation;
    std::optional<float> fieldOfView;  // else the battle camera's own
    std::vector<Road> roads;
    std::vector<Wave> waves;
    std::optional<float> longTime;
    float enemyHealth = 1;  // times every enemy template's own health, on this level
    float enemyDamage = 1;  // times the damage of every enemy's shots, on this level
    json scenery = json::array();
    json emplacements = json::array();
    json minePlaces = json::array();
    // Null until a base object has been read; CheckedNodesOnly tests for that.
    json base;
};

// Position and rotation are required, the field of view is not.
void ReadCamera(Reader& r, const json& v, Level& level) {
    if (!v.is_object()) return r.Error("camera", "expected { \"position\", \"rotation\" }");
    r.OnlyKeys(v, {"position", "rotation", "fieldOfView"}, "camera", "camera field");
    if (auto* p = r.Need(v, "position", "camera"))
        if (auto p3 = r.Vector(*p, "camera.position")) level.cameraPosition = *p3;
    if (auto* p = r.Need(v, "rotation", "camera"))
        if (auto p3 = r.Vector(*p, "camera.rotation")) level.cameraRotation = *p3;
    if (v.contains("fieldOfView")) {
        const json& f = v["fieldOfView"];
        // Both ends are allowed. The number test comes first because converting any other kind of
        // value would throw.
        if (f.is_number() && f.get<double>() >= kLeastFieldOfView && f.get<double>() <= kGreatestFieldOfView)
            level.fieldOfView = f.get<float>();
        else
            r.Error("camera.fieldOfView", "expected degrees from " + std::to_string(kLeastFieldOfView) + " to " +
                                              std::to_string(kGreatestFieldOfView) + ", is " + f.dump());
    }
}

float Distance(const json& a, const json& b) {
    float dx = Coord(a, 0) - Coord(b, 0), dy = Coord(a, 1) - Coord(b, 1), dz = Coord(a, 2) - Coord(b, 2);
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Reads on after an error, so that one run reports the problems of both the points and the spawn.
void ReadRoad(Reader& r, const json& v, const std::string& path, Level& level) {
    if (!v.is_object()) return r.Error(path, "expected { \"points\", \"spawn\" }");
    r.OnlyKeys(v, {"points", "spawn"}, path, "road field");
    Road road;
    road.points = json::array();
    if (auto* pts = r.Need(v, "points", path)) {
        if (!pts->is_array() || pts->size() < 2) r.Error(At(path, "points"), "a road needs at least two points");
        for (size_t i = 0; pts->is_array() && i < pts->size(); ++i)
            if (auto p = r.Vector((*pts)[i], At(At(path, "points"), i))) road.points.push_back(*p);
    }
    if (auto* spawn = r.Need(v, "spawn", path)) {
        std::string sp = At(path, "spawn");
        if (!spawn->is_object()) {
            r.Error(sp, "expected { \"position\", \"rotation\" }");
        } else {
            r.OnlyKeys(*spawn, {"position", "rotation"}, sp, "spawn field");
            if (auto* p = r.Need(*spawn, "position", sp))
                if (auto p3 = r.Vector(*p, At(sp, "position"))) road.spawnPosition = *p3;
            if (auto* p = r.Need(*spawn, "rotation", sp))
                if (auto p3 = r.Vector(*p, At(sp, "rotation"))) road.spawnRotation = *p3;
        }
    }
    // Skipped when either side is missing, which has its own error by then. Height counts in the
    // distance: for a first point [10, 0, 20] a spawn at [10, 0.4, 20] is accepted, and one at
    // [10, 0.6, 20] is refused.
    if (!road.points.empty() && !road.spawnPosition.is_null() &&
        Distance(road.points[0], road.spawnPosition) > kSpawnReach)
        r.Error(At(At(path, "spawn"), "position"),
                "a spawn point stands at its road's first point " + road.points[0].dump());
    // Added even when its points or spawn had errors, so that the waves naming this road are not
    // blamed for it as well.
    level.roads.push_back(std::move(road));
}

// Must run before ReadWaves, which checks each wave's road number against the roads gathered here.
// A list of the wrong length is refused whole and none of its roads are read.
void ReadRoads(Reader& r, const json& v, Level& level) {
    if (!v.is_array() || v.empty() || v.size() > kMaxRoads)
        return r.Error("roads", "expected a list of 1 to " + std::to_string(kMaxRoads) + " roads");
    for (size_t i = 0; i < v.size(); ++i) ReadRoad(r, v[i], At("roads", i), level);
}

// Leaves `into` untouched when the key is absent or refused, so the default factor of 1 remains.
// The upper bounds are checked apart, in CheckLevelBounds.
void ReadFactor(Reader& r, const json& v, const char* key, const std::string& path, float& into) {
    if (!v.contains(key)) return;
    auto k = r.Float(v[key], path);
    if (k && *k <= 0) r.Error(path, "must be more than 0, is " + v[key].dump());
    if (k && *k > 0) into = *k;
}

// The first match wins if two entries share a name; -1 means there is none.
int RosterIndex(const Shared& s, const std::string& enemy) {
    for (size_t i = 0; i < s.roster.size(); ++i)
        if (s.roster[i].enemy == enemy) return static_cast<int>(i);
    return -1;
}

// A wave with a bad field is still added, and its error keeps the level from being built. Only an
// entry that is no object is skipped.
void ReadWaves(Reader& r, const json& v, const Shared& s, Level& level) {
    if (!v.is_array() || v.empty()) return r.Error("waves", "a level needs at least one wave");
    for (size_t i = 0; i < v.size(); ++i) {
        std::string path = At("waves", i);
        const json& w = v[i];
        if (!w.is_object()) {
            r.Error(path, "expected { \"enemy\", \"count\", \"road\" }");
            continue;
        }
        r.OnlyKeys(w, {"enemy", "count", "road", "health", "damage", "scale"}, path, "wave field");
        Wave wave;
        // Skipped entries make `level.waves` shorter than the list in the file, so errors found
        // later need the original position to name the right wave.
        wave.index = i;
        if (auto* e = r.Need(w, "enemy", path))
            if (auto name = r.String(*e, At(path, "enemy"))) {
                // ToughenedWaves may move `type` on later; `kind` keeps pointing at the roster
                // entry.
                wave.kind = wave.type = RosterIndex(s, *name);
                if (wave.kind < 0) r.Error(At(path, "enemy"), "no enemy \"" + *name + "\" in the levels' roster");
            }
        ReadFactor(r, w, "health", At(path, "health"), wave.health);
        ReadFactor(r, w, "damage", At(path, "damage"), wave.damage);
        ReadFactor(r, w, "scale", At(path, "scale"), wave.scale);
        if (auto* c = r.Need(w, "count", path))
            if (auto n = r.Int(*c, At(path, "count"), 1)) wave.count = *n;
        if (auto* rd = r.Need(w, "road", path))
            if (auto n = r.Int(*rd, At(path, "road"), 1)) {
                // Road 1 of the file becomes index 0 here. A number past the last road is stored
                // too, but its error stops the level before the index is used.
                wave.road = *n - 1;
                if (*n > static_cast<int>(level.roads.size()))
                    r.Error(At(path, "road"), "is " + std::to_string(*n) + ", but the level has " +
                                                  std::to_string(level.roads.size()) + " roads");
            }
        level.waves.push_back(wave);
    }
}

// Scenery is for the eye and the props, emplacements fight on the player's side; an enemy placed
// among them would count against a wave.
void ReadNodes(Reader& r, ContentDatabase& db, const json& v, const char* key, json& into) {
    if (!v.is_array()) return r.Error(key, "expected a list of objects");
    for (size_t i = 0; i < v.size(); ++i) {
        std::string path = At(key, i);
        // A copy, because "$path" is added to it below while the level file's JSON stays as it was
        // read.
        json node = v[i];
        if (!node.is_object()) {
            r.Error(path, "expected an object");
            continue;
        }
        // The string test must come before the lookup, since a prefab value of another kind cannot
        // be turned into a name.
        if (node.contains("prefab") && node["prefab"].is_string() && HasEnemyHealth(db.Prefab(node["prefab"])))
            r.Error(At(path, "prefab"), "enemies enter through the waves only");
        // Keeps the node's place in the level file with the node itself, as it is about to be
        // nested elsewhere.
        node["$path"] = path;
        into.push_back(std::move(node));
    }
}

// The spots where the mine powerup may lay a mine, each a position on the field.
void ReadMinePlaces(Reader& r, const json& v, Level& level) {
    // A spot that is no valid position is left out, and its error fails the level.
    if (!v.is_array()) return r.Error("minePlaces", "expected a list of positions");
    for (size_t i = 0; i < v.size(); ++i)
        if (auto p = r.Vector(v[i], At("minePlaces", i))) level.minePlaces.push_back(*p);
}

// Types below the roster's size are the plain templates. With three roster entries, 0 to 2 are
// shared and 3 upwards belong to single waves.
bool HasOwnTemplate(const Wave& w, const Shared& s) { return w.type >= static_cast<int>(s.roster.size()); }

// A wave toughened on its own gets its own template, after the roster's.
void ToughenedWaves(Level& level, const Shared& s) {
    // With three roster entries and waves of kinds 0, 1 with health 2, and 0 with scale 1.5, the
    // types become 0, 3 and 4. EnemyTemplatesNode and SpawnerComponent append the copies and their
    // gaps in this same wave order, so the three must change together.
    int next = static_cast<int>(s.roster.size());
    // Unknown enemies are passed over: they have no roster entry to copy. Two waves with equal
    // factors still get a template each.
    for (Wave& w : level.waves)
        if (w.kind >= 0 && (w.health != 1 || w.damage != 1 || w.scale != 1)) w.type = next++;
}

std::string Number(double n) {
    char text[32];
    // The %g form prints 500, where std::to_string would give 500.000000.
    std::snprintf(text, sizeof text, "%g", n);
    return text;
}

// A number above its bound; a value of the wrong kind, or too large for a whole number, is left
// to the reader of the key, which reports it.
void AtMost(Reader& r, const json& object, const char* key, const std::string& path, double most) {
    if (!object.is_object() || !object.contains(key) || !object[key].is_number()) return;
    const json& v = object[key];
    if (v.is_number_unsigned() && v.get<std::uint64_t>() > INT32_MAX) return;
    // The bound itself is allowed: with a most of 500, a count of 500 passes and 501 is reported.
    if (v.get<double>() > most) r.Error(path, "is " + v.dump() + ", at most " + Number(most));
}

// Says nothing about a value that is not a list, which the key's own reader reports.
void ListAtMost(Reader& r, const json& object, const char* key, const std::string& path, size_t most) {
    if (object.is_object() && object.contains(key) && object[key].is_array() && object[key].size() > most)
        r.Error(path, "holds " + std::to_string(object[key].size()) + " entries, at most " + std::to_string(most));
}

// `w` may be any kind of value; AtMost ignores what is not an object.
void CheckWaveBounds(Reader& r, const json& w, const std::string& path) {
    AtMost(r, w, "count", At(path, "count"), kMaxWaveEnemies);
    AtMost(r, w, "health", At(path, "health"), kMaxToughness);
    AtMost(r, w, "damage", At(path, "damage"), kMaxToughness);
    AtMost(r, w, "scale", At(path, "scale"), kMaxWaveScale);
}

// What keeps a level finite: how many waves and enemies it sends, how many things it places,
// and numbers a float and the battle can hold.
void CheckLevelBounds(Reader& r, const json& v) {
    // Works on the raw JSON before any field is read, and only adds errors. As they go through the
    // level's own reader, a number over its bound keeps the level from being built.
    for (const char* key : {"firstCoins", "moneyReward"}) AtMost(r, v, key, key, kMaxCoins);
    for (const char* key : {"unlockedCards", "unlockedPowerupCards"}) AtMost(r, v, key, key, kMaxUnlocked);
    AtMost(r, v, "longTime", "longTime", kMaxLongTime);
    for (const char* key : {"enemyHealth", "enemyDamage"}) AtMost(r, v, key, key, kMaxToughness);
    ListAtMost(r, v, "waves", "waves", kMaxWaves);
    ListAtMost(r, v, "minePlaces", "minePlaces", kMaxMinePlaces);
    for (const char* key : {"scenery", "emplacements"}) ListAtMost(r, v, key, key, kMaxLevelObjects);
    // A list that is too long has been reported above; skipping its entries keeps a huge file from
    // producing an error for each of them.
    if (v.contains("waves") && v["waves"].is_array() && v["waves"].size() <= kMaxWaves)
        for (size_t i = 0; i < v["waves"].size(); ++i) CheckWaveBounds(r, v["waves"][i], At("waves", i));
    // Looks at no more than the permitted number of roads, since ReadRoads refuses a longer list
    // as a whole.
    if (v.contains("roads") && v["roads"].is_array())
        for (size_t i = 0; i < v["roads"].size() && i < kMaxRoads; ++i)
            ListAtMost(r, v["roads"][i], "points", At(At("roads", i), "points"), kMaxRoadPoints);
}

// Jeeps roam between flags; without them they would stand at their spawn point for good.
bool HoldsFlags(ContentDatabase& db, const json& scenery) {
    // Flags count whether they come inside a scenery prefab or as a component written on the node
    // itself.
    for (const json& node : scenery) {
        if (node.contains("prefab") && node["prefab"].is_string() &&
            HasComponentNamed(db.Prefab(node["prefab"].get<std::string>()), kRoamingFlag))
            return true;
        if (node.contains("components") && node["components"].is_array())
            for (const json& c : node["components"])
                if (c.is_object() && c.value("type", "") == kRoamingFlag) return true;
    }
    return false;
}

// Needs both the waves and the scenery, so it runs at the end of ReadLevel. It stops at the first
// roaming wave without flags, because one added flag prefab answers for all of them.
void CheckRoamingWaves(Reader& r, ContentDatabase& db, const Shared& s, const Level& level) {
    for (size_t i = 0; i < level.waves.size(); ++i) {
        const int kind = level.waves[i].kind;
        // An unknown enemy has no roster entry to look at and was reported by ReadWaves.
        if (kind < 0 || !s.roster[static_cast<size_t>(kind)].roams || HoldsFlags(db, level.scenery)) continue;
        return r.Error(At(At("waves", level.waves[i].index), "enemy"),
                       "\"" + s.roster[static_cast<size_t>(kind)].enemy +
                           "\" roams between the level's flags, but its scenery has none: add "
                           "{\"name\": \"FieldFlags\", \"prefab\": \"scenery/field_flags\"}");
    }
}

// The level as far as it could be read; the reader holds its errors.
Level ReadLevel(Reader& r, ContentDatabase& db, const json& v, const Shared& s, int number) {
    // The order below matters: roads before waves, waves before ToughenedWaves, and scenery before
    // CheckRoamingWaves. An error does not end the reading, so that one run lists as many problems
    // as it can.
    Level level;
    level.number = number;
    level.file = r.file();
    if (!v.is_object()) {
        r.Error("", "a level file holds one object");
        return level;
    }
    CheckLevelBounds(r, v);
    // Comes before the Need calls, which rely on the misspelt keys it remembers.
    r.OnlyKeys(v,
               {"palette", "firstCoins", "moneyReward", "unlockedCards", "unlockedPowerupCards", "camera", "roads",
                "waves", "longTime", "enemyHealth", "enemyDamage", "base", "scenery", "emplacements", "minePlaces"},
               "", "level field");
    if (auto* f = r.Need(v, "firstCoins", ""))
        if (auto n = r.Int(*f, "firstCoins", 0)) level.firstCoins = *n;
    if (auto* f = r.Need(v, "moneyReward", ""))
        if (auto n = r.Int(*f, "moneyReward", 0)) level.moneyReward = *n;
    if (auto* f = r.Need(v, "unlockedCards", ""))
        if (auto n = r.Int(*f, "unlockedCards", 0)) level.unlockedCards = *n;
    if (auto* f = r.Need(v, "unlockedPowerupCards", ""))
        if (auto n = r.Int(*f, "unlockedPowerupCards", 0)) level.unlockedPowerupCards = *n;
    // The level keeps the material the palette stands for, not the palette's name; GroundNode uses
    // it directly.
    if (auto* f = r.Need(v, "palette", ""))
        if (auto name = r.String(*f, "palette")) {
            auto it = s.palettes.find(*name);
            if (it == s.palettes.end())
                r.Error("palette", "no palette \"" + *name + "\" in the levels' palettes");
            else
                level.groundMaterial = it->second;
        }
    if (auto* f = r.Need(v, "camera", "")) ReadCamera(r, *f, level);
    if (auto* f = r.Need(v, "roads", "")) ReadRoads(r, *f, level);
    if (auto* f = r.Need(v, "waves", "")) ReadWaves(r, *f, s, level);
    // Left empty when the key is absent, in which case the spawner keeps the shared setting, if
    // there is one.
    if (v.contains("longTime")) level.longTime = r.Float(v["longTime"], "longTime");
    ReadFactor(r, v, "enemyHealth", "enemyHealth", level.enemyHealth);
    ReadFactor(r, v, "enemyDamage", "enemyDamage", level.enemyDamage);
    // Has to wait for the waves' own factors. The level's enemyHealth and enemyDamage do not
    // matter to it, as they apply to every template alike.
    ToughenedWaves(level, s);
    if (auto* f = r.Need(v, "base", "")) {
        if (!f->is_object()) {
            r.Error("base", "expected an object");
        } else {
            level.base = *f;
            if (!level.base.contains("prefab")) level.base["prefab"] = kDefaultBasePrefab;
            // A prefab cannot name the scene's HUD, so the shared settings link every base to it;
            // a level's own "set" entries win.
            json set = s.baseSet;
            // Entries merge key by key. A shared {"A.x": 1, "B.y": 2} with the level's {"B.y": 3}
            // gives A.x 1 and B.y 3.
            if (level.base.contains("set") && level.base["set"].is_object()) set.update(level.base["set"]);
            if (!set.empty()) level.base["set"] = set;
            level.base["$path"] = "base";
        }
    }
    if (v.contains("scenery")) ReadNodes(r, db, v["scenery"], "scenery", level.scenery);
    if (v.contains("emplacements")) ReadNodes(r, db, v["emplacements"], "emplacements", level.emplacements);
    if (v.contains("minePlaces")) ReadMinePlaces(r, v["minePlaces"], level);
    CheckRoamingWaves(r, db, s, level);
    return level;
}

// ---- the level's objects ----------------------------------------------------------------

std::string RootPath(const Level& level) { return "/Level" + std::to_string(level.number); }
// Index 0 is "Road1". The road nodes, the spawn points and the paths that refer to them all take
// their names from here, so they stay in step.
std::string RoadName(size_t i) { return "Road" + std::to_string(i + 1); }

// GameManager's path lists refer to these objects as "/Level<n>/Roads/Road<k>", so the names
// "Roads" and "Road<k>" cannot change alone. The points stay in the file's order.
json RoadsNode(const Level& level) {
    json roads = json::array();
    for (size_t r = 0; r < level.roads.size(); ++r) {
        json points = json::array();
        for (size_t i = 0; i < level.roads[r].points.size(); ++i)
            points.push_back({{"name", "P" + std::to_string(i)}, {"position", level.roads[r].points[i]}});
        roads.push_back({{"name", RoadName(r)}, {"$path", At("roads", r)}, {"children", points}});
    }
    return {{"name", "Roads"}, {"children", roads}};
}

// Lays one strip between each pair of neighbouring points, so a road of four points gets three.
json StripsNode(const Level& level) {
    json strips = json::array();
    for (size_t r = 0; r < level.roads.size(); ++r) {
        const json& pts = level.roads[r].points;
        // Written as i + 1 < size because size - 1 would wrap round to a huge number on an empty
        // list.
        for (size_t i = 0; i + 1 < pts.size(); ++i) {
            float x0 = Coord(pts[i], 0), z0 = Coord(pts[i], 2), x1 = Coord(pts[i + 1], 0), z1 = Coord(pts[i + 1], 2);
            // Measured on the ground plane: a difference in height neither lengthens nor tilts the
            // strip.
            float length = std::hypot(x1 - x0, z1 - z0);
            // The x difference goes first, so that a strip along +z has yaw 0. From (0, 0) to (10,
            // 0) in x and z, atan2(10, 0) gives 90 degrees. The factor turns radians into degrees.
            float yaw = std::atan2(x1 - x0, z1 - z0) * 57.29578f;
            // Centred on the segment and longer than it by kStripOverlap, half at each end. A
            // segment of 10 gets a strip of 11.5, reaching 0.75 past both points, which closes the
            // gaps where the road bends.
            strips.push_back({{"name", RoadName(r) + "Strip" + std::to_string(i)},
                              {"prefab", "scenery/road_strip"},
                              {"position", {(x0 + x1) / 2, kStripLift, (z0 + z1) / 2}},
                              {"rotation", {0, yaw, 0}},
                              {"scale", {kStripWidth, kStripThickness, length + kStripOverlap}}});
        }
    }
    return {{"name", "RoadStrips"}, {"children", strips}};
}

// One start per road, used or not, so that a wave's road index picks the matching entry of the
// spawner's `insPoints`.
json SpawnPointsNode(const Level& level) {
    json points = json::array();
    for (size_t r = 0; r < level.roads.size(); ++r)
        points.push_back({{"name", RoadName(r) + "Start"},
                          {"position", level.roads[r].spawnPosition},
                          {"rotation", level.roads[r].spawnRotation}});
    return {{"name", "SpawnPoints"}, {"children", points}};
}

// A marker on every road a wave comes down.
json SpawnMarkersNode(const Level& level) {
    // A set, so that several waves on one road share a single marker.
    std::set<int> used;
    for (const Wave& w : level.waves) used.insert(w.road);
    json markers = json::array();
    for (int r : used) {
        const json& at = level.roads[static_cast<size_t>(r)].spawnPosition;
        markers.push_back({{"name", "Marker" + std::to_string(r + 1)},
                           {"prefab", "scenery/spawn_marker"},
                           {"position", {Coord(at, 0), kMarkerLift, Coord(at, 2)}}});
    }
    return {{"name", "SpawnMarkers"}, {"children", markers}};
}

// Turns "jeep" into "Jeep". ExpandLevels uses the same name to mark a missing template as failed,
// so both must come from here.
std::string TemplateName(const RosterEntry& e) {
    std::string name = e.enemy;
    // The cast to unsigned char is required: std::toupper is undefined for a negative char.
    if (!name.empty()) name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    return name;
}

// A kind's template on this level, its health and shots scaled.
json TemplateNode(const std::string& name, const RosterEntry& e, float health, float damage) {
    // Inactive, since this is a pattern to copy and not an enemy on the field.
    json node = {{"name", name}, {"prefab", e.prefab}, {"active", false}};
    json set = json::object();
    // A factor of 1 writes nothing, and the prefab's own value holds. Otherwise the override is
    // the product: a template with 40 health and a factor of 3 gets 120.
    if (health != 1 && e.maxHealth > 0) set["HealthControllerEnemy.maxHealth"] = e.maxHealth * health;
    if (damage != 1)
        for (const auto& [key, value] : e.damages) set[key] = value * damage;
    if (!set.empty()) node["set"] = std::move(set);
    return node;
}

// Every kind of the roster waits here switched off, then one copy per toughened wave; the spawner
// clones them. The level's factors toughen all of them; the prefabs stay as they are.
json EnemyTemplatesNode(const Level& level, const Shared& s) {
    // Plain templates come first in roster order, then the waves' copies, which is the numbering
    // that a wave's `type` follows.
    json templates = json::array();
    for (const RosterEntry& e : s.roster)
        if (e.loaded) templates.push_back(TemplateNode(TemplateName(e), e, level.enemyHealth, level.enemyDamage));
    for (size_t i = 0; i < level.waves.size(); ++i) {
        const Wave& w = level.waves[i];
        if (!HasOwnTemplate(w, s)) continue;
        const RosterEntry& e = s.roster[static_cast<size_t>(w.kind)];
        if (!e.loaded) continue;
        // The factors multiply. With enemyHealth 1.5 and a wave's health 2 the copy gets 3 times
        // the prefab's health, so 100 becomes 300. The wave's number in the name keeps copies of
        // the same enemy apart.
        json node = TemplateNode(TemplateName(e) + "Wave" + std::to_string(i + 1), e, level.enemyHealth * w.health,
                                 level.enemyDamage * w.damage);
        if (w.scale != 1) node["scale"] = {w.scale, w.scale, w.scale};
        templates.push_back(std::move(node));
    }
    return {{"name", "AllEnemies"}, {"children", templates}};
}

// Two kinds of list leave here: counts, types and roads have one entry per wave, while the gaps
// have one entry per template and are looked up by a wave's type.
json SpawnerComponent(const Level& level, const Shared& s) {
    // Starts from the shared fields and then assigns the level's, so the lists below replace
    // anything the shared settings give under those names.
    json spawner = s.spawner;
    spawner["type"] = "EnemySpawner";
    json counts = json::array(), types = json::array(), roads = json::array(), gaps = json::array(),
         starts = json::array();
    for (const Wave& w : level.waves) {
        counts.push_back(w.count);
        types.push_back(w.type);
        roads.push_back(w.road);
    }
    // With roster gaps [1, 0.5] and one toughened wave of kind 1, the list becomes [1, 0.5, 0.5].
    // That wave has type 2 and so finds its enemy's own gap.
    for (const RosterEntry& e : s.roster) gaps.push_back(e.shortTime);
    for (const Wave& w : level.waves)
        if (HasOwnTemplate(w, s)) gaps.push_back(s.roster[static_cast<size_t>(w.kind)].shortTime);
    for (size_t r = 0; r < level.roads.size(); ++r)
        starts.push_back(RootPath(level) + "/SpawnPoints/" + RoadName(r) + "Start");
    spawner["waveEnemyCount"] = counts;
    spawner["waveEnemyType"] = types;
    spawner["pathsType"] = roads;
    spawner["shortTimes"] = gaps;
    // Without a value of its own the level leaves whatever the shared settings put here.
    if (level.longTime) spawner["longTime"] = *level.longTime;
    spawner["insPoints"] = starts;
    spawner["allEnemies"] = RootPath(level) + "/AllEnemies";
    return spawner;
}

// Ground and fields are both given the level's one palette material, in place of the prefab's
// list.
json GroundNode(const char* name, const char* prefab, const Level& level) {
    return {{"name", name},
            {"prefab", prefab},
            {"set", {{"MeshRenderer.sharedMaterials", json::array({"material:" + level.groundMaterial})}}}};
}

// Every level has a finder, so the mine powerup finds one even on a level without places.
json MinePlacesNode(const Level& level) {
    json places = json::array();
    for (size_t i = 0; i < level.minePlaces.size(); ++i)
        places.push_back({{"name", "Place" + std::to_string(i)}, {"position", level.minePlaces[i]}});
    return {{"name", "MinePlaces"}, {"components", json::array({{{"type", "MinePlaceFinder"}}})}, {"children", places}};
}

// The root starts inactive. Its children's names are part of the paths that SpawnerComponent and
// FillGameManager write, so renaming "Roads", "SpawnPoints" or "AllEnemies" breaks those
// references.
json LevelNode(const Level& level, const Shared& s) {
    return {{"name", "Level" + std::to_string(level.number)},
            {"active", false},
            {"components", json::array({SpawnerComponent(level, s)})},
            {"children",
             json::array({GroundNode("Ground", "scenery/ground", level), GroundNode("Fields", "scenery/fields", level),
                          json{{"name", "Scenery"}, {"children", level.scenery}}, RoadsNode(level), StripsNode(level),
                          SpawnPointsNode(level), SpawnMarkersNode(level), EnemyTemplatesNode(level, s), level.base,
                          json{{"name", "Emplacements"}, {"children", level.emplacements}}, MinePlacesNode(level)})}};
}

// The battle camera's start pose per level, in level order.
json CameraPosesNode(const std::vector<Level>& levels, const Shared& s) {
    // Holds a pose only for levels that were read without error, named after the level's number.
    json poses = json::array();
    for (const Level& level : levels) {
        json pose = {{"name", "Level" + std::to_string(level.number)},
                     {"position", level.cameraPosition},
                     {"rotation", level.cameraRotation}};
        // The component is added only for a level that sets its own field of view; other poses
        // carry position and rotation alone.
        if (level.fieldOfView)
            pose["components"] = json::array({{{"type", "CameraPose"}, {"fieldOfView", *level.fieldOfView}}});
        poses.push_back(std::move(pose));
    }
    return {{"name", s.cameraPoses}, {"children", poses}};
}

// ---- GameManager's per-level lists ------------------------------------------------------

json* FindComponent(json& objects, const char* type) {
    // Searches the objects of the list itself, not their children, and takes the first match. The
    // pointer leads into `objects`, so it must not be kept while objects or components are being
    // added.
    for (json& object : objects) {
        if (!object.is_object() || !object.contains("components") || !object["components"].is_array()) continue;
        for (json& c : object["components"])
            if (c.is_object() && c.value("type", "") == type) return &c;
    }
    return nullptr;
}

json* FindGameManager(json& objects) { return FindComponent(objects, "GameManager"); }

// The cards each level makes available in the menu: CardManager's per-level unlock counts.
void FillCardManager(SceneSection& section, const std::vector<Level>& levels) {
    json* cards = FindComponent(section.sceneObjects(), "CardManager");
    if (!cards) return section.Error("", "the scene has no CardManager to hold the levels' unlocked cards");
    json units = json::array(), powerups = json::array();
    // Reports a list the scene already sets, and still replaces it below, so the level files
    // remain the one source.
    for (const char* list : {"unlockedCardCounts", "unlockedPowerupCardCounts"})
        if (cards->contains(list))
            section.Error("", std::string("the level files fill CardManager.") + list + "; the scene may not set it");
    // Entry 0 belongs to level 1, and so on, as long as every level was read; a failed level is
    // absent and the later ones move up.
    for (const Level& level : levels) {
        units.push_back(level.unlockedCards);
        powerups.push_back(level.unlockedPowerupCards);
    }
    (*cards)["unlockedCardCounts"] = units;
    (*cards)["unlockedPowerupCardCounts"] = powerups;
}

// Hands the levels over as parallel lists, one entry per level in the same order, with the rewards
// one longer.
void FillGameManager(SceneSection& section, const std::vector<Level>& levels, const Shared& s) {
    json* gm = FindGameManager(section.sceneObjects());
    if (!gm) return section.Error("", "the scene has no GameManager to hold the levels");
    const char* lists[] = {"firstCoins", "levelMoneyRewards", "levels", "paths1", "paths2", "paths3"};
    for (const char* list : lists)
        if (gm->contains(list))
            section.Error("", std::string("the level files fill GameManager.") + list + "; the scene may not set it");
    json coins = json::array(), rewards = json::array(), roots = json::array();
    json paths[kMaxRoads] = {json::array(), json::array(), json::array()};
    for (const Level& level : levels) {
        coins.push_back(level.firstCoins);
        rewards.push_back(level.moneyReward);
        roots.push_back(RootPath(level));
        // A level with fewer roads gets null in the remaining lists, so that one index means the
        // same level in all three. With two roads, paths1 and paths2 get a path and paths3 gets
        // null.
        for (size_t r = 0; r < kMaxRoads; ++r)
            paths[r].push_back(r < level.roads.size() ? json(RootPath(level) + "/Roads/" + RoadName(r))
                                                      : json(nullptr));
    }
    // A win pays the entry after the level's own, so the last level needs one more.
    rewards.push_back(s.finalMoneyReward);
    (*gm)["firstCoins"] = coins;
    (*gm)["levelMoneyRewards"] = rewards;
    (*gm)["levels"] = roots;
    // Index 0 fills "paths1", matching "Road1".
    for (size_t r = 0; r < kMaxRoads; ++r) (*gm)["paths" + std::to_string(r + 1)] = paths[r];
}

// ---- the folder -------------------------------------------------------------------------

// Level numbers of the folder's files, reporting any file that is not "<number>.json".
std::set<int> LevelNumbers(SceneSection& section, const std::string& folder) {
    namespace fs = std::filesystem;
    // A set, so the order in which the folder is listed does not matter.
    std::set<int> numbers;
    std::error_code ec;
    fs::path dir = fs::path(section.db().contentDir()) / folder;
    // With the error code passed in, a folder that cannot be opened gives an empty loop instead of
    // an exception, and is reported after it.
    for (auto& entry : fs::directory_iterator(dir, ec)) {
        std::string name = entry.path().filename().string();
        std::string stem = entry.path().stem().string();
        // Names a level in one way only: "7" passes, "07" does not. At most three digits also
        // keeps std::stoi within range.
        bool number = !stem.empty() && stem.size() < 4 && stem[0] != '0' &&
                      stem.find_first_not_of("0123456789") == std::string::npos;
        if (entry.path().extension() != ".json" || !number) {
            section.db().AddError(
                {folder + "/" + name, "",
                 "not a level file: levels are 1.json to " + std::to_string(GameManager::kMaxLevel) + ".json"});
            continue;
        }
        // Numbers above kMaxLevel are collected as well; ExpandLevels notices them through the
        // count, or through the level whose file is then missing.
        numbers.insert(std::stoi(stem));
    }
    if (ec) section.Error("folder", "cannot read the folder \"" + folder + "\"");
    return numbers;
}

// A level that could not be read still builds what it places, so that one run of the checker
// lists the errors of its nodes too; nothing refers into it.
json CheckedNodesOnly(const Level& level) {
    json children = json::array({json{{"name", "Scenery"}, {"children", level.scenery}},
                                 json{{"name", "Emplacements"}, {"children", level.emplacements}}});
    // The base is null when the file had none or it was no object.
    if (level.base.is_object()) children.push_back(level.base);
    return {{"name", "Level" + std::to_string(level.number)}, {"active", false}, {"children", children}};
}

// Runs when a scene with a "levels" section is expanded. A level with errors does not stop the
// others, so one pass reports on the whole folder.
void ExpandLevels(SceneSection& section) {
    std::optional<Shared> shared = ReadShared(section);
    if (!shared) {
        // Without shared settings no level can be read, so every root that would have been made is
        // marked as failed, and the camera poses after them.
        for (int n = 1; n <= GameManager::kMaxLevel; ++n) section.Failed("/Level" + std::to_string(n));
        const json& v = section.value();
        // ReadShared returned nothing, so the name is taken from the raw section, or from the
        // default if that is unusable.
        section.Failed("/" + (v.is_object() && v.contains("cameraPoses") && v["cameraPoses"].is_string()
                                  ? v["cameraPoses"].get<std::string>()
                                  : Shared().cameraPoses));
        return;
    }
    std::set<int> numbers = LevelNumbers(section, shared->folder);
    // A wrong count is reported but not fatal; the loop below still reads each level that has a
    // file.
    if (numbers.size() != static_cast<size_t>(GameManager::kMaxLevel))
        section.db().AddError({shared->folder, "",
                               "the game has exactly " + std::to_string(GameManager::kMaxLevel) +
                                   " levels, the folder holds " + std::to_string(numbers.size()) + " level files"});
    std::vector<Level> levels;
    for (int n = 1; n <= GameManager::kMaxLevel; ++n) {
        std::string file = shared->folder + "/" + std::to_string(n) + ".json";
        const std::string root = "/Level" + std::to_string(n);
        if (!numbers.count(n)) {
            section.db().AddError({file, "", "level " + std::to_string(n) + " has no file"});
            section.Failed(root);
            continue;
        }
        auto data = section.db().ReadJson(file);
        if (!data) {
            section.Failed(root);
            continue;
        }
        // A fresh reader per file, so that its error count speaks for this level alone.
        Reader reader(section.db(), file);
        Level level = ReadLevel(reader, section.db(), *data, *shared, n);
        if (reader.errors() == 0) {
            levels.push_back(std::move(level));
            continue;
        }
        // Marked as failed although an object of that name is added next, because that object
        // lacks the roads, spawner and templates of a real level.
        section.Failed(root);
        section.AddObject(CheckedNodesOnly(level), file);
    }
    // Only error-free levels arrive here, which is what LevelNode's unchecked indexing depends on.
    for (const Level& level : levels) {
        section.AddObject(LevelNode(level, *shared), level.file);
        // EnemyTemplatesNode left out the enemies that did not load, so their places are marked as
        // failed in each level.
        for (const RosterEntry& e : shared->roster)
            if (!e.loaded) section.Failed(RootPath(level) + "/AllEnemies/" + TemplateName(e));
    }
    section.AddObject(CameraPosesNode(levels, *shared), section.sceneFile());
    // The lists are filled after the loop, once it is known which levels could be read.
    FillGameManager(section, levels, *shared);
    FillCardManager(section, levels);
}

}  // namespace

// Ties the scene key "levels" to ExpandLevels; it has to be called before a scene with that
// section is expanded.
void RegisterLevelFiles() { SceneSection::Register("levels", ExpandLevels); }

// Checks a level from text, without needing its file on disk, and returns only the errors this
// check found. The shared settings still come from the game scene.
ContentErrors CheckLevelText(ContentDatabase& db, const std::string& text, int number) {
    // Errors are only appended during the check, so this count marks where its own begin.
    const size_t before = db.errors().size();
    auto scene = db.ReadJson(kLevelsScene);
    std::optional<Shared> shared;
    if (scene && scene->is_object() && scene->contains("levels")) {
        // An empty stand-alone list is enough for the section, since ReadShared only reads from it
        // and places nothing.
        json objects = json::array();
        SceneSection section(db, kLevelsScene, "levels", (*scene)["levels"], objects);
        shared = ReadShared(section);
    } else if (scene) {
        db.AddError({kLevelsScene, "levels", "the game scene has no levels section"});
    }
    if (shared) {
        const std::string file = shared->folder + "/" + std::to_string(number) + ".json";
        json data;
        std::string problem;
        // The number is tested before the text is parsed, because the level's name and object
        // paths are built from it.
        if (number < 1 || number > GameManager::kMaxLevel) {
            db.AddError({file, "", "levels are 1 to " + std::to_string(GameManager::kMaxLevel)});
        } else if (!ParseJson(text, data, problem)) {
            db.AddError({file, "", problem});
        } else {
            Reader reader(db, file);
            Level level = ReadLevel(reader, db, data, *shared, number);
            // Lives only to the end of this block, so what is built for the check never reaches a
            // scene in play.
            Scene scratch("level check", true);
            // Building brings out the errors that only appear when prefabs and fields are applied.
            // A level with reading errors goes in with its checked nodes only, as in ExpandLevels.
            db.BuildLooseObject(reader.errors() == 0 ? LevelNode(level, *shared) : CheckedNodesOnly(level), file,
                                scratch);
        }
    }
    // With 3 errors before and 5 now, the last 2 are returned. They are copied out before the
    // database is cleared.
    ContentErrors found(db.errors().begin() + static_cast<std::ptrdiff_t>(before), db.errors().end());
    // The database keeps what it found before this check only: a later check starts afresh.
    ContentErrors kept(db.errors().begin(), db.errors().begin() + static_cast<std::ptrdiff_t>(before));
    // The clearing takes everything, so the earlier errors are put back one by one, in their old
    // order.
    db.ClearErrors();
    for (ContentError& e : kept) db.AddError(std::move(e));
    return found;
}

}  // namespace game
