// `roadhold --screenshot FILE --after S` on the project's content: a PNG of the window's size,
// or one clear message when the file cannot be written.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/backend/desktop/VirtualDisplay.h"

namespace platform {
namespace {

// Runs the game binary as a child process and judges it from outside: by exit code, by the two
// captured streams and by the PNG it leaves. Each test goes through Roadhold, which sends both
// streams to temporary files that Slurp reads back and deletes. The fixture's SetUp must get the
// shared virtual display going first, or the test is skipped. That display is one function-local
// static, made on first use and kept until the program ends.
VirtualDisplay& Display() {
    static VirtualDisplay display;
    return display;
}

struct CommandResult {
    int exitCode;
    std::string errors;
    std::string output;
};

// Deletes the file after reading, so its text can be taken once. A file that cannot be opened
// yields an empty string.
std::string Slurp(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(file);
    return text;
}

CommandResult Roadhold(const std::string& args) {
    std::filesystem::path tmp = std::filesystem::temp_directory_path();
    // The process id keeps test programs running side by side apart; runs within one program are
    // sequential and can reuse the names.
    std::filesystem::path err = tmp / ("rh_shot_err_" + std::to_string(getpid()));
    std::filesystem::path out = tmp / ("rh_shot_out_" + std::to_string(getpid()));
    std::string command =
        std::string(ROADHOLD_BINARY) + " --memory-store " + args + " >" + out.string() + " 2>" + err.string();
    int status = std::system(command.c_str());
    // Anything but a normal exit becomes -1, which matches neither the 0 nor the 1 the tests
    // expect.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Slurp(err), Slurp(out)};
}

// Width and height from a PNG's header chunk.
bool PngSize(const std::filesystem::path& file, int& width, int& height) {
    std::ifstream in(file, std::ios::binary);
    unsigned char h[24] = {};
    // A file shorter than 24 bytes fails the read, so the size fields below are complete when
    // used.
    if (!in.read(reinterpret_cast<char*>(h), sizeof h) || h[1] != 'P' || h[2] != 'N' || h[3] != 'G') return false;
    // Big-endian bytes: 0, 0, 5, 0 give 5 * 256 = 1280.
    width = (h[16] << 24) | (h[17] << 16) | (h[18] << 8) | h[19];
    height = (h[20] << 24) | (h[21] << 16) | (h[22] << 8) | h[23];
    return true;
}

class ScreenshotCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        if (!Display().Ensure(why)) GTEST_SKIP() << "no display: " << why;
        dir_ = std::filesystem::temp_directory_path() / ("rh_shot_" + std::to_string(getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        // TearDown also runs after a skipped SetUp, when dir_ is still empty.
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
    }
    std::filesystem::path dir_;
};

TEST_F(ScreenshotCommandTest, WritesAPictureOfTheWindowAndExits) {
    std::filesystem::path png = dir_ / "shot.png";
    CommandResult r = Roadhold("--screenshot " + png.string() + " --after 0.25");
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    int w = 0, h = 0;
    ASSERT_TRUE(PngSize(png, w, h));
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 720);
}

TEST_F(ScreenshotCommandTest, AnUnwritableFileIsNamedInTheError) {
    // The directory "missing" is not created, so the path cannot be opened for writing.
    std::string bad = (dir_ / "missing" / "shot.png").string();
    CommandResult r = Roadhold("--screenshot " + bad + " --after 0");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.errors.find("cannot write the screenshot " + bad), std::string::npos) << r.errors;
}

TEST_F(ScreenshotCommandTest, AScriptDrivesTheRunAndItsFailuresFailIt) {
    std::filesystem::path script = dir_ / "script.json";
    std::ofstream(script) << R"({ "steps": [
        { "at": 0.1, "set": "Time.timeScale", "value": 2 },
        { "at": 0.2, "expect": "Time.timeScale", "equals": 2 },
        { "at": 0.2, "expect": "Time.timeScale", "equals": 3 } ] })";
    std::filesystem::path png = dir_ / "scripted.png";
    CommandResult r = Roadhold("--screenshot " + png.string() + " --after 0.3 --script " + script.string());
    EXPECT_EQ(r.exitCode, 1) << r.errors;
    EXPECT_NE(r.errors.find("expected Time.timeScale equals 3, found 2"), std::string::npos) << r.errors;
    // The failing step's message holds "equals 3, found 2", so "equals 2," could only come from
    // the step that held.
    EXPECT_EQ(r.errors.find("equals 2,"), std::string::npos) << "the step that held is not reported: " << r.errors;
    EXPECT_TRUE(std::filesystem::exists(png)) << "the picture is taken all the same";
}

// The benchmark's run: the window at its --window size, stopped at --seconds, every frame from
// --frame-report on timed (0.2 s to 0.5 s at the script's 1/60 s step: frames 12 to 29).
TEST_F(ScreenshotCommandTest, AFrameReportTimesTheWindowsFramesFromItsStartToTheEnd) {
    std::filesystem::path script = dir_ / "steady.json";
    // The only step is due at 0.9 s, after the run's end at 0.5 s, so it must not be counted as
    // passed.
    std::ofstream(script)
        << R"({ "frameTime": 0.016666668, "steps": [ { "at": 0.9, "expect": "Time.timeScale", "equals": 1 } ] })";
    CommandResult r =
        Roadhold("--window 320x200 --frame-report 0.2 --seconds 0.5 --profile-passes --script " + script.string());
    EXPECT_EQ(r.exitCode, 0) << r.errors;
    EXPECT_NE(r.output.find("frames: 18 timed at 320x200, render scale 1.00: frame time p50 "), std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("  interface "), std::string::npos) << "each pass is listed: " << r.output;
    EXPECT_EQ(r.output.find("scenario: 1 passed"), std::string::npos) << "the run ends at --seconds: " << r.output;
}

}  // namespace
}  // namespace platform
