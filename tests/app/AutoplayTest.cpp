// The autoplay player through the game binary: its line per level, its summary, its flags.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameRun.h"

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

// Matched against the whole line, so extra or missing text fails. Money has no place for a minus
// sign, and base health needs one digit before the point and two after it.
const std::regex kLine(
    R"(seed \d+ level \d+: (won|lost), [0-3] star\(s\), base health \d\.\d\d, coins earned \d+ spent \d+, money \d+, upgrades \d+, \d+\.\d s)");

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

// Wrong flags end with exit code 2 and a message naming the flag. The ranges cover a reversed pair
// and one reaching past both ends of 1 to 30.
TEST(Autoplay, BadFlagsAreNamed) {
    struct Case {
        std::string args, message;
    } cases[] = {
        {"--levels 5-2", "--levels needs a range of levels from 1 to 30 like 1-30, not \"5-2\""},
        {"--levels 0-31", "--levels needs a range of levels from 1 to 30"},
        {"--skill best", "--skill needs weak, good or idle, not \"best\""},
        {"--seeds 0", "--seeds needs a whole number of seeds >= 1"},
    };
    for (const Case& c : cases) {
        GameRun r = RunGame(kAutoplay + " " + c.args);
        EXPECT_EQ(r.exitCode, 2) << c.args;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
    }
    // Leaves out the shared flags because they contain --headless, whose absence is the point
    // here.
    GameRun windowed = RunGame("--autoplay");
    EXPECT_EQ(windowed.exitCode, 2);
    EXPECT_NE(windowed.output.find("--autoplay needs --headless"), std::string::npos) << windowed.output;
}

}  // namespace
