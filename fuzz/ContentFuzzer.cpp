// The content loader on hostile files: the first byte picks the kind of file, the rest is its
// text. Every input must end in a list of content errors, never a crash, a hang or a leak.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzFolder.h"
#include "game/GameModule.h"
#include "platform/runtime/Debug.h"
#include "platform/scene/ContentDatabase.h"

namespace {

struct Kind {
    const char* file;
    bool listedAsScene;
};

// The project file names one scene; every other kind is found by CheckAll in its folder.
constexpr Kind kKinds[] = {
    {"project.json", false},        {"scenes/fuzz.json", true},  {"prefabs/fuzz.json", false},
    {"materials/fuzz.json", false}, {"sounds/fuzz.json", false}, {"animations/fuzz.json", false},
    {"mixers/fuzz.json", false},
};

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
