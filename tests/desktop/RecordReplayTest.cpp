// A desktop session recorded with --record replays headless to the same end state, and a
// replay whose frame times were tampered with fails at the first check after the change.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>

#include "platform/backend/desktop/VirtualDisplay.h"

namespace platform {
namespace {

using nlohmann::json;

struct GameRun {
    int exitCode = -1;
    std::string output;
};

GameRun Roadhold(const std::string& args) {
    std::string cmd =
        std::string(ROADHOLD_BINARY) + " --memory-store --content " + ROADHOLD_CONTENT_DIR + " " + args + " 2>&1";
    GameRun r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    while (size_t n = fread(buf.data(), 1, buf.size(), p)) r.output.append(buf.data(), n);
    int status = pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

json ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    return json::parse(in, nullptr, false);
}

// The value a recorded script expects of `selector` after its last frame.
json FinalExpectation(const json& script, const std::string& selector) {
    int end = static_cast<int>(script["frameTimes"].size());
    for (const json& s : script["steps"])
        if (s.value("frame", -1) == end && s.value("expect", "") == selector) return s["equals"];
    return nullptr;
}

class RecordReplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        if (!display_.Ensure(why)) GTEST_SKIP() << "no display: " << why;
        dir_ = std::filesystem::temp_directory_path() / ("rh_record_" + std::to_string(getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
    }
    VirtualDisplay display_;
    std::filesystem::path dir_;
};

TEST_F(RecordReplayTest, TutorialSessionReplaysHeadlessAndATamperedOneFailsWhereItDrifts) {
    std::filesystem::path recording = dir_ / "tutorial.json";
    // The driver plays the level-1 tutorial through the window's input, as a player would. The world
    // is drawn at half the window's size: the recording holds inputs and frame times, not pixels, and
    // thousands of frames in software rendering are most of this test's time.
    GameRun played = Roadhold("--render-scale 0.5 --record " + recording.string() + " --script " +
                              ROADHOLD_TEST_DATA_DIR + "/scenarios/tutorial_driver.json");
    ASSERT_EQ(played.exitCode, 0) << played.output;
    json script = ReadJson(recording);
    ASSERT_TRUE(script.is_object()) << "the recording is not JSON";
    ASSERT_GT(script["frameTimes"].size(), 60u);
    EXPECT_EQ(script["seed"], 1);
    EXPECT_EQ(script["startScene"], 1);
    EXPECT_TRUE(script["prefs"].empty()) << "a memory store starts empty";
    // The session won level 1: the recording expects the win's coins, stars and store.
    EXPECT_EQ(FinalExpectation(script, "prefs.currentLevel"), 2);
    EXPECT_EQ(FinalExpectation(script, "prefs.moneyCount"), 150);
    EXPECT_EQ(FinalExpectation(script, "GameManager.activeStars[2].activeSelf"), true);
    EXPECT_TRUE(FinalExpectation(script, "GameManager.coinCount").is_number());

    GameRun replay = Roadhold("--headless --script " + recording.string());
    EXPECT_EQ(replay.exitCode, 0) << replay.output;
    EXPECT_NE(replay.output.find(" passed, 0 failed"), std::string::npos) << replay.output;
    EXPECT_NE(replay.output.find("headless: " + std::to_string(script["frameTimes"].size()) + " frames"),
              std::string::npos)
        << replay.output;

    // One frame a fifth of a second longer, in the middle of the battle.
    size_t changed = script["frameTimes"].size() / 3;
    script["frameTimes"][changed] = script["frameTimes"][changed].get<double>() + 0.2;
    std::filesystem::path tampered = dir_ / "tampered.json";
    std::ofstream(tampered) << script.dump(1);
    GameRun drift = Roadhold("--headless --script " + tampered.string());
    EXPECT_EQ(drift.exitCode, 1) << drift.output;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(drift.output, m, std::regex("tampered\\.json: step ([0-9]+) \\(at"))) << drift.output;
    const json& first = script["steps"][std::stoul(m[1].str())];
    ASSERT_TRUE(first.contains("expect")) << first.dump();
    // Every check before the change held; the first check after it is the one that fails.
    int checkEvery = 30;
    int firstCheckAfter = (static_cast<int>(changed) / checkEvery + 1) * checkEvery;
    EXPECT_EQ(first["frame"], firstCheckAfter) << first.dump() << "\n" << drift.output;
}

}  // namespace
}  // namespace platform
