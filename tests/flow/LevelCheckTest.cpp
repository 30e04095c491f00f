// One level checked on its own, as the level editor checks every change: the same errors, in the
// same words and places, as the whole content's check gives for that file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/GameModule.h"
#include "game/flow/LevelFiles.h"
#include "platform/scene/ContentDatabase.h"
#include "platform/scene/Scene.h"
#include "services/TempFolder.h"

namespace game {
namespace {

using namespace platform;
namespace fs = std::filesystem;

std::string LevelTwo() { return platform::testing::ReadFile(std::string(ROADHOLD_CONTENT_DIR) + "/levels/2.json"); }

// Turns the errors into their printed lines, so that two checks can be compared for words, places
// and order at once.
std::vector<std::string> Lines(const ContentErrors& errors) {
    std::vector<std::string> lines;
    for (const ContentError& e : errors) lines.push_back(e.ToString());
    return lines;
}

// The whole game scene's errors for levels/2.json holding `text`, from a content folder that is the
// shipped one but for that file.
std::vector<std::string> WholeCheck(const std::string& text) {
    // Everything but the levels folder is linked whole. That folder has to be a real one, filled
    // file by file, so that 2.json can differ without touching the shipped content.
    platform::testing::TempFolder folder;
    const fs::path content = folder / "content";
    fs::create_directories(content / "levels");
    for (const auto& entry : fs::directory_iterator(ROADHOLD_CONTENT_DIR))
        if (entry.path().filename() != "levels")
            fs::create_directory_symlink(entry.path(), content / entry.path().filename());
    for (int n = 1; n <= kMaxLevel; ++n) {
        const std::string name = std::to_string(n) + ".json";
        if (n != 2) fs::create_symlink(fs::path(ROADHOLD_CONTENT_DIR) / "levels" / name, content / "levels" / name);
    }
    platform::testing::WriteFile((content / "levels/2.json").string(), text);
    ContentDatabase db(content.string());
    Scene scene("check", true);
    EXPECT_TRUE(db.LoadProject());
    // The result is not looked at, since the text is expected to be faulty; what counts is the
    // error list, reduced below to the one file.
    db.BuildScene(kLevelsScene, scene);
    std::vector<std::string> lines;
    for (const ContentError& e : db.errors())
        if (e.file == "levels/2.json") lines.push_back(e.ToString());
    return lines;
}

// One editing mistake: the first occurrence of from is replaced by to. The text of from must match
// the shipped file exactly, spaces included.
struct Slip {
    const char* name;
    const char* from;
    const char* to;
    const char* expected;  // the first error line
};

class LevelCheck : public ::testing::TestWithParam<Slip> {
protected:
    void SetUp() override { RegisterAllModules(); }
};

TEST_P(LevelCheck, SaysWhatTheWholeCheckSaysOfTheFile) {
    std::string text = LevelTwo();
    // If the level file has been edited and the passage is gone, the test stops here and names it,
    // since an unchanged text would prove nothing.
    const size_t at = text.find(GetParam().from);
    ASSERT_NE(at, std::string::npos) << "levels/2.json no longer holds " << GetParam().from;
    text.replace(at, std::string(GetParam().from).size(), GetParam().to);

    ContentDatabase db(ROADHOLD_CONTENT_DIR);
    ASSERT_TRUE(db.LoadProject());
    const std::vector<std::string> alone = Lines(CheckLevelText(db, text, 2));
    ASSERT_FALSE(alone.empty());
    EXPECT_EQ(alone[0], GetParam().expected);
    // The lone check and the check of the whole content must agree on every line and on their
    // order, not just on the first.
    EXPECT_EQ(alone, WholeCheck(text));
    EXPECT_TRUE(db.errors().empty()) << "a check leaves the database as it found it";
    // The same database is used again on purpose: errors kept from the faulty text would show up
    // here.
    EXPECT_TRUE(CheckLevelText(db, LevelTwo(), 2).empty()) << "a later check of the mended level starts afresh";
}

// The slips cover a level rule, a reference within the level, objects loaded from prefabs, a value
// of the wrong type and text that is not JSON. The expected lines hold exact indices and columns,
// so edits to 2.json may require changes here; waves[1].road, for instance, is the second wave.
INSTANTIATE_TEST_SUITE_P(
    LevelTwoSlips, LevelCheck,
    ::testing::Values(
        Slip{"RoadOfOnePoint",
             "[[-18, 0, 64], [-18.24, 0, 52], [-16.56, 0, 40], [-12.96, 0, 28], [-7.44, 0, 16], [0, 0, 4]]",
             "[[-18, 0, 64]]", "levels/2.json: roads[0].points: a road needs at least two points"},
        Slip{"WaveOnARoadTheLevelLacks", R"("count": 8, "road": 2)", R"("count": 8, "road": 4)",
             "levels/2.json: waves[1].road: is 4, but the level has 3 roads"},
        // Errors the loader finds in the objects the level places, named in the level's file.
        Slip{"UnknownScenery", R"("Tree1", "prefab": "scenery/tree")", R"("Tree1", "prefab": "scenery/tre")",
             "levels/2.json: scenery[1].prefab: no prefab \"scenery/tre\": prefabs/scenery/tre.json not found"},
        Slip{"BaseFieldOfTheWrongKind", R"("base": {"position": [0, 1.5, 0]})",
             R"("base": {"position": [0, 1.5, "up"]})",
             "levels/2.json: base.position[2]: expected a number, found a string"},
        Slip{"NotJson", R"("firstCoins": 170,)", R"("firstCoins": 170,,)",
             "levels/2.json: line 3, column 21: syntax error while parsing object key - unexpected ','; expected "
             "string literal"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LevelCheckAlone, TheShippedLevelsHaveNoErrorsAndANumberOutsideTheGameHasOne) {
    RegisterAllModules();
    ContentDatabase db(ROADHOLD_CONTENT_DIR);
    ASSERT_TRUE(db.LoadProject());
    EXPECT_EQ(Lines(CheckLevelText(db, LevelTwo(), 2)), std::vector<std::string>{});
    // The text is that of a valid level, so the single error comes from the number alone.
    EXPECT_EQ(Lines(CheckLevelText(db, LevelTwo(), 31)),
              std::vector<std::string>{"levels/31.json: levels are 1 to 30"});
}

}  // namespace
}  // namespace game
