#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/GameRun.h"
#include "services/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// One slip a modder makes in a copy of the shipped content, and the only line the checker may
// print for it: the first cause, never what follows from it.
struct Slip {
    const char* name;
    const char* file;
    std::vector<std::pair<std::string, std::string>> edits;  // text replaced in the file, in order
    std::vector<std::string> expected;
};

class ContentCheckerSlip : public ::testing::TestWithParam<Slip> {};

std::vector<std::string> ErrorLines(const std::string& output) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = output.find('\n', start)) != std::string::npos; start = end + 1) {
        std::string line = output.substr(start, end - start);
        if (line.find("content error(s) in") == std::string::npos) lines.push_back(line);
    }
    return lines;
}

TEST_P(ContentCheckerSlip, NamesTheFirstCauseAndNothingElse) {
    const Slip& slip = GetParam();
    platform::testing::TempFolder folder;
    const std::string content = folder / "content";
    fs::copy(ROADHOLD_CONTENT_DIR, content, fs::copy_options::recursive);
    std::string text = platform::testing::ReadFile(content + "/" + slip.file);
    for (const auto& [from, to] : slip.edits) {
        size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << slip.file << " no longer holds " << from;
        text.replace(at, from.size(), to);
    }
    platform::testing::WriteFile(content + "/" + slip.file, text);

    GameRun r = RunGame("--check-content --content " + content);
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_EQ(ErrorLines(r.output), slip.expected);
}

INSTANTIATE_TEST_SUITE_P(
    BrokenFolders, ContentCheckerSlip,
    ::testing::Values(
        // The template fails; the roster, the levels' templates and every reference into the levels
        // it would have spoilt stay quiet.
        Slip{"TankWithoutAttackingState",
             "prefabs/enemies/tank.json",
             {{"{\n   \"type\": \"AttackingState\"\n  },\n", ""}},
             {"prefabs/enemies/tank.json: components[4].attackingState: \"@\" has no matching component"}},
        Slip{"MisspeltSceneryPrefab",
             "levels/2.json",
             {{"\"prefab\": \"scenery/tree\", \"position\": [-2", "\"prefab\": \"scenery/tre\", \"position\": [-2"}},
             {"levels/2.json: scenery[0].prefab: no prefab \"scenery/tre\": prefabs/scenery/tre.json not found"}},
        // A slip in the level's own keys does not hide one in the nodes it places, and a misspelt
        // key is not also reported missing.
        Slip{"MisspeltRosterPrefab",
             "scenes/game.json",
             {{"\"prefab\": \"enemies/tank\"", "\"prefab\": \"enemies/tnak\""}},
             {"scenes/game.json: levels.roster[0].prefab: no prefab \"enemies/tnak\": prefabs/enemies/tnak.json not "
              "found"}},
        // Without the shared settings no level is built, and nothing that refers into one is blamed.
        Slip{"SharedLevelSettingsBroken",
             "scenes/game.json",
             {{"\"finalMoneyReward\": 195", "\"finalMoneyReward\": \"a lot\""}},
             {"scenes/game.json: levels.finalMoneyReward: expected a whole number"}},
        Slip{
            "TwoTyposInALevel",
            "levels/2.json",
            {{"\"firstCoins\"", "\"firstCoin\""},
             {"\"prefab\": \"scenery/tree\", \"position\": [-2", "\"prefab\": \"scenery/tree\", \"positon\": [-2"}},
            {"levels/2.json: firstCoin: unknown level field \"firstCoin\" (known: firstCoins, base, longTime, palette, "
             "roads, camera, minePlaces, scenery, waves, emplacements, enemyDamage, enemyHealth, moneyReward, "
             "unlockedCards, unlockedPowerupCards)",
             "levels/2.json: scenery[0].positon: unknown object field \"positon\" (its fields: position, rotation, "
             "set, tag, active, scale, prefab, name, layer, children, components)"}},
        Slip{"TwoTyposInAPrefab",
             "prefabs/scenery/tree.json",
             {{"{\"type\": \"BoxCollider\", \"size\"",
               "{\"type\": \"Transform\", \"scale\": [1, 1, 1]}, "
               "{\"type\": \"BoxCollider\", \"sise\""}},
             {"prefabs/scenery/tree.json: components[0].scale: unknown field \"scale\" of Transform (its fields: "
              "enabled, localScale, localPosition, localRotation)",
              "prefabs/scenery/tree.json: components[1].sise: unknown field \"sise\" of BoxCollider (its fields: size, "
              "center, enabled, isTrigger)"}},
        Slip{"JeepWaveWithoutFlags",
             "levels/12.json",
             {{"{\"name\": \"FieldFlags\", \"prefab\": \"scenery/field_flags\"}",
               "{\"name\": \"Rock99\", \"prefab\": \"scenery/rock\"}"}},
             {"levels/12.json: waves[3].enemy: \"jeep\" roams between the level's flags, but its scenery has none: "
              "add {\"name\": \"FieldFlags\", \"prefab\": \"scenery/field_flags\"}"}},
        Slip{"RequiredReferenceLeftUnset",
             "prefabs/army/rifleman.json",
             {{"   \"healthLine\": \"@HealthCanvas/Line\",\n", ""}},
             {"prefabs/army/rifleman.json: components[2].healthLine: required reference \"healthLine\" of "
              "HealthController is not set"}}),
    [](const ::testing::TestParamInfo<Slip>& info) { return std::string(info.param.name); });

size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// Two enemies of one path without the game around them: a development build names the object
// and the field once, however many share it; a player's build says nothing.
TEST(UnsetRequiredReference, DevelopmentBuildLogsItOnceWithTheObjectsPath) {
    const std::string run =
        std::string("--headless --memory-store --frames 3 --content ") + ROADHOLD_TEST_DATA_DIR + "/unset-reference";
    GameRun dev = RunGame(run + " --dev");
    EXPECT_EQ(Count(dev.output, "/Field/Tank: HealthControllerEnemy.gameManager is not set"), 1u) << dev.output;
    EXPECT_EQ(Count(dev.output, "/Field/Tank: HealthControllerEnemy.enemySpawner is not set"), 1u) << dev.output;
    GameRun player = RunGame(run);
    EXPECT_EQ(Count(player.output, "is not set"), 0u) << player.output;
}

}  // namespace
