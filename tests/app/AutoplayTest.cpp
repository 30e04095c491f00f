// The autoplay player through the game binary: its line per level, its summary, its flags.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameRun.h"
#include "platform/services/FilePrefsStore.h"
#include "services/TempFolder.h"

namespace {

// Flags shared by the runs below; each test appends its levels, skill and seeds.
const std::string kAutoplay = std::string("--headless --autoplay --content ") + ROADHOLD_CONTENT_DIR;

// Picks the per-level lines out of the mixed stdout and stderr. rfind with position 0 can match
// only at the start of the line, so it serves as a prefix test.
std::vector<std::string> LevelLines(const std::string& output) {
    std::vector<std::string> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("seed ", 0) == 0) lines.push_back(line);
    return lines;
}

const std::regex kLine(
    R"(seed \d+ level \d+: (won|lost), [0-3] star\(s\), base health \d\.\d\d, coins earned \d+ spent \d+, money \d+, upgrades \d+, \d+\.\d s \(\d+\.\d s sped up\), pans \d+, try [1-3])");

// The figures of a level line: its try, the seconds played above 1x and the pans.
struct LineFigures {
    int level = 0, attempt = 0;
    bool won = false;
    double spedUp = -1;
    int pans = -1;
};
LineFigures Figures(const std::string& line) {
    static const std::regex figures(
        R"(seed \d+ level (\d+): (won|lost), .*\((\d+\.\d) s sped up\), pans (\d+), try (\d))");
    std::smatch m;
    if (!std::regex_match(line, m, figures)) return {};
    return {std::stoi(m[1]), std::stoi(m[5]), m[2] == "won", std::stod(m[3]), std::stoi(m[4])};
}

// Level 1 has to be won, while level 2 only has to be reported, with either result.
TEST(Autoplay, AGoodPlayerWinsTheFirstLevelsFromAFreshStoreWithALineEach) {
    GameRun r = RunGame(kAutoplay + " --levels 1-2 --skill good --seed 1");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::vector<std::string> lines = LevelLines(r.output);
    ASSERT_EQ(lines.size(), 2u) << r.output;
    for (const std::string& line : lines) EXPECT_TRUE(std::regex_match(line, kLine)) << line;
    EXPECT_EQ(lines[0].rfind("seed 1 level 1: won, ", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1].rfind("seed 1 level 2: ", 0), 0u) << lines[1];
    EXPECT_NE(r.output.find("summary: skill good, 1 seed(s), "), std::string::npos) << r.output;
}

// A lost level is a valid outcome, so the exit code stays 0. No seed is given, and the line shows
// that it defaults to 1.
TEST(Autoplay, APlayerWhoNeverDeploysLosesAndTheRunStillSucceeds) {
    GameRun r = RunGame(kAutoplay + " --levels 4-4 --skill idle");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::vector<std::string> lines = LevelLines(r.output);
    ASSERT_EQ(lines.size(), 1u) << r.output;
    EXPECT_EQ(lines[0].rfind("seed 1 level 4: lost, 0 star(s), base health 0.00, ", 0), 0u) << lines[0];
    EXPECT_NE(r.output.find("lost on levels 4"), std::string::npos) << r.output;
}

// Two seeds counted from 5 give runs 5 and 6. Only the level lines are compared between the two
// processes, including results, money and duration.
TEST(Autoplay, TheSameSeedPlaysTheSameGame) {
    std::string args = kAutoplay + " --levels 2-2 --skill weak --seeds 2 --seed 5";
    GameRun a = RunGame(args), b = RunGame(args);
    ASSERT_EQ(a.exitCode, 0) << a.output;
    std::vector<std::string> lines = LevelLines(a.output);
    ASSERT_EQ(lines.size(), 2u) << a.output;
    EXPECT_EQ(lines[0].rfind("seed 5 level 2: ", 0), 0u);
    EXPECT_EQ(lines[1].rfind("seed 6 level 2: ", 0), 0u);
    EXPECT_EQ(lines, LevelLines(b.output));
}

// Only the new player replays a lost level, three tries in all, then goes on; a level given up at
// the time limit counts as lost (a tight limit makes every level one, in a few seconds of play).
TEST(Autoplay, OnlyTheNewPlayerReplaysALostLevelThreeTimesBeforeGoingOn) {
    struct Case {
        const char* skill;
        int tries;
    } cases[] = {{"weak", 3}, {"good", 1}, {"idle", 1}};
    for (const Case& c : cases) {
        GameRun r = RunGame(kAutoplay + " --levels 4-5 --level-time 4 --skill " + c.skill);
        ASSERT_EQ(r.exitCode, 0) << r.output;
        std::vector<LineFigures> played;
        for (const std::string& line : LevelLines(r.output)) played.push_back(Figures(line));
        ASSERT_EQ(played.size(), 2u * c.tries) << r.output;
        for (size_t i = 0; i < played.size(); ++i) {
            EXPECT_EQ(played[i].level, 4 + static_cast<int>(i) / c.tries) << c.skill << " line " << i;
            EXPECT_EQ(played[i].attempt, 1 + static_cast<int>(i) % c.tries) << c.skill << " line " << i;
            EXPECT_FALSE(played[i].won);
        }
    }
}

// With no enemy in view the new player runs the field at 2x and looks around (the arrows at the
// screen's edge, then its base); the good player stays at 1x and pans only to place a card, and
// the idle one never touches the field.
TEST(Autoplay, OnlyTheNewPlayerSpeedsUpAndLooksAroundAQuietField) {
    struct Case {
        const char* skill;
        bool spedUp;
        int fewestPans, mostPans;
    } cases[] = {{"weak", true, 3, 1000}, {"good", false, 0, 2}, {"idle", false, 0, 0}};
    for (const Case& c : cases) {
        GameRun r = RunGame(kAutoplay + " --levels 3-3 --skill " + c.skill);
        ASSERT_EQ(r.exitCode, 0) << r.output;
        std::vector<std::string> lines = LevelLines(r.output);
        ASSERT_EQ(lines.size(), 1u) << r.output;
        LineFigures f = Figures(lines[0]);
        ASSERT_GE(f.pans, 0) << lines[0];
        if (c.spedUp)
            EXPECT_GT(f.spedUp, 5.0) << lines[0];
        else
            EXPECT_EQ(f.spedUp, 0.0) << lines[0];
        EXPECT_GE(f.pans, c.fewestPans) << lines[0];
        EXPECT_LE(f.pans, c.mostPans) << lines[0];
    }
}

// With money to spare the new player upgrades one card, the one it drops most, and nothing before
// it has dropped any.
TEST(Autoplay, TheNewPlayerUpgradesTheCardItDropsMost) {
    platform::testing::TempFolder folder;
    const std::string data = folder / "data";
    std::filesystem::create_directories(data);
    std::ofstream(data + "/prefs.json") << R"({"currentLevel": 6, "cycleCount": 0, "moneyCount": 5000})";
    GameRun r = RunGame(kAutoplay + " --data-dir " + data + " --levels 6-7 --skill weak");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::vector<std::string> lines = LevelLines(r.output);
    ASSERT_EQ(lines.size(), 2u) << r.output;
    EXPECT_NE(lines[0].find(", upgrades 0, "), std::string::npos) << lines[0];
    EXPECT_EQ(lines[1].find(", upgrades 0, "), std::string::npos) << lines[1];
    platform::PrefsLoad saved = platform::FilePrefsStore(data).Load();
    int raised = 0;
    for (int card = 0; card < 4; ++card) raised += saved.values["cardLevels" + std::to_string(card)] > 1 ? 1 : 0;
    EXPECT_EQ(raised, 1) << r.output;
}

TEST(Autoplay, BadFlagsAreNamed) {
    struct Case {
        std::string args, message;
    } cases[] = {
        {"--levels 5-2", "--levels needs a range of levels from 1 to 30 like 1-30, not \"5-2\""},
        {"--levels 0-31", "--levels needs a range of levels from 1 to 30"},
        {"--skill best", "--skill needs weak, good or idle, not \"best\""},
        {"--seeds 0", "--seeds needs a whole number of seeds >= 1"},
        {"--level-time 0", "--level-time needs game seconds from 1 to 3600, not \"0\""},
    };
    for (const Case& c : cases) {
        GameRun r = RunGame(kAutoplay + " " + c.args);
        EXPECT_EQ(r.exitCode, 2) << c.args;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
    }
    GameRun windowed = RunGame("--autoplay");
    EXPECT_EQ(windowed.exitCode, 2);
    EXPECT_NE(windowed.output.find("--autoplay needs --headless"), std::string::npos) << windowed.output;
}

}  // namespace
