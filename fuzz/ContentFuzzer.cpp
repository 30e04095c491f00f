// The content loader on hostile files: the first byte picks the kind of file, the rest is its
// text (a level or a part file among the shipped content). Every input must end in a list of content errors, never a
// crash, a hang or a leak.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "FuzzFolder.h"
#include "game/GameModule.h"
#include "platform/content/ContentPath.h"
#include "platform/runtime/Debug.h"
#include "platform/scene/ContentDatabase.h"
#include "platform/scene/Scene.h"

namespace {

struct Kind {
    const char* file;
    // Read as a file of the shipped game scene (a level, a part), among the shipped content.
    bool ofTheGameScene = false;
};

// The project file names one scene; the kinds up to the mixers are found by CheckAll in their
// folder, the level and the part by building a cut-down game scene around them.
constexpr Kind kKinds[] = {
    {"project.json"},        {"scenes/fuzz.json"},    {"prefabs/fuzz.json"},
    {"materials/fuzz.json"}, {"sounds/fuzz.json"},    {"animations/fuzz.json"},
    {"mixers/fuzz.json"},    {"levels/7.json", true}, {"scenes/game/battle.json", true},
};

constexpr const char* kProject = R"({
  "layers": ["Default", "TransparentFX", "Ignore Raycast", "Ground", "Water", "UI", "Soldier", "Enemy", "Sensor", "Bullet", "Wall", "Placement"],
  "tags": ["Untagged", "Player", "Soldier", "Enemy", "Wall", "Mine", "Ground", "Reachable", "Unreachable", "MainCamera"],
  "scenes": ["scenes/fuzz.json"]
})";

// Links the shipped content into `dir` but its scenes and levels, which the fuzzed file replaces.
void LinkShippedContent(const std::string& dir) {
    namespace fs = std::filesystem;
    for (const auto& entry : fs::directory_iterator(ROADHOLD_CONTENT_DIR)) {
        const std::string name = entry.path().filename().string();
        if (name != "scenes" && name != "levels") fs::create_symlink(entry.path(), fs::path(dir) / name);
    }
}

// The game scene cut down to what one level or one part needs, so that an input builds in a
// fraction of the whole scene's time: the shipped levels section with the two objects it fills,
// or the part alone. The 29 missing level files are errors like any other.
std::string CutDownScene(const Kind& kind) {
    static const nlohmann::json shipped = [] {
        nlohmann::json j;
        std::string error;
        auto text = platform::ReadTextFile(std::string(ROADHOLD_CONTENT_DIR) + "/scenes/game.json");
        if (!text || !platform::ParseJson(*text, j, error)) std::abort();
        return j;
    }();
    nlohmann::json scene;
    if (std::string(kind.file).rfind("levels/", 0) == 0) {
        scene["levels"] = shipped["levels"];
        scene["objects"] = {{{"name", "GameManager"}, {"components", {{{"type", "GameManager"}}}}},
                            {{"name", "CardManager"}, {"components", {{{"type", "CardManager"}}}}}};
    } else {
        scene["objects"] = {{{"part", kind.file}}};
    }
    return scene.dump();
}

void BuildGameSceneAround(const Kind& kind, const uint8_t* data, size_t size) {
    const std::string& dir = fuzzing::Folder();
    LinkShippedContent(dir);
    const std::string scene = CutDownScene(kind);
    fuzzing::Write(dir + "/scenes/fuzz.json", scene.data(), scene.size());
    fuzzing::Write(dir + "/" + kind.file, reinterpret_cast<const char*>(data), size);
    platform::ContentDatabase db(dir);
    platform::ContentDatabase::SetActive(&db);
    platform::AssetLibrary::SetActive(&db.assets());
    if (db.LoadProject()) {
        platform::Scene built("fuzz", true);
        db.BuildScene("scenes/fuzz.json", built);
    }
    platform::AssetLibrary::SetActive(nullptr);
    platform::ContentDatabase::SetActive(nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    game::RegisterAllModules();
    platform::Debug::SetEcho(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const Kind& kind = kKinds[data[0] % (sizeof kKinds / sizeof kKinds[0])];
    fuzzing::Clear();
    if (kind.ofTheGameScene) {
        BuildGameSceneAround(kind, data + 1, size - 1);
        platform::Debug::Clear();
        return 0;
    }
    const std::string& dir = fuzzing::Folder();
    if (std::string(kind.file) != "project.json")
        fuzzing::Write(dir + "/project.json", kProject, std::string(kProject).size());
    fuzzing::Write(dir + "/" + kind.file, reinterpret_cast<const char*>(data + 1), size - 1);
    platform::ContentDatabase db(dir);
    platform::ContentDatabase::SetActive(&db);
    platform::AssetLibrary::SetActive(&db.assets());
    db.CheckAll();
    platform::AssetLibrary::SetActive(nullptr);
    platform::ContentDatabase::SetActive(nullptr);
    platform::Debug::Clear();
    return 0;
}
