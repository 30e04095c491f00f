// The content loader on hostile files: the first byte picks the kind of file, the rest is its
// text (a level or a part file among the shipped content). Every input must end in a list of content errors, never a crash, a hang or a leak.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "FuzzFolder.h"
#include "game/GameModule.h"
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
// folder, the level and the part by building the game scene around them.
constexpr Kind kKinds[] = {
    {"project.json"},         {"scenes/fuzz.json"}, {"prefabs/fuzz.json"},       {"materials/fuzz.json"},
    {"sounds/fuzz.json"},     {"animations/fuzz.json"}, {"mixers/fuzz.json"},    {"levels/7.json", true},
    {"scenes/game/battle.json", true},
};

// Links every shipped file into `to` but the fuzzed one; a folder holding it is made anew.
void LinkShippedContent(const std::filesystem::path& from, const std::filesystem::path& to,
                        const std::string& fuzzed, const std::string& relative = "") {
    namespace fs = std::filesystem;
    fs::create_directories(to);
    for (const auto& entry : fs::directory_iterator(from)) {
        const std::string name = entry.path().filename().string();
        const std::string path = relative.empty() ? name : relative + "/" + name;
        if (path == fuzzed) continue;
        if (fuzzed.rfind(path + "/", 0) == 0)
            LinkShippedContent(entry.path(), to / name, fuzzed, path);
        else
            fs::create_symlink(entry.path(), to / name);
    }
}

void BuildGameSceneAround(const Kind& kind, const uint8_t* data, size_t size) {
    const std::string& dir = fuzzing::Folder();
    LinkShippedContent(ROADHOLD_CONTENT_DIR, dir, kind.file);
    fuzzing::Write(dir + "/" + kind.file, reinterpret_cast<const char*>(data), size);
    platform::ContentDatabase db(dir);
    platform::ContentDatabase::SetActive(&db);
    platform::AssetLibrary::SetActive(&db.assets());
    if (db.LoadProject()) {
        platform::Scene scene("fuzz", true);
        db.BuildScene("scenes/game.json", scene);
    }
    platform::AssetLibrary::SetActive(nullptr);
    platform::ContentDatabase::SetActive(nullptr);
}

constexpr const char* kProject = R"({
  "layers": ["Default", "TransparentFX", "Ignore Raycast", "Ground", "Water", "UI", "Soldier", "Enemy", "Sensor", "Bullet", "Wall", "Placement"],
  "tags": ["Untagged", "Player", "Soldier", "Enemy", "Wall", "Mine", "Ground", "Reachable", "Unreachable", "MainCamera"],
  "scenes": ["scenes/fuzz.json"]
})";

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
