#include <gtest/gtest.h>

#include <string>

#include "app/GameRun.h"

namespace {

const std::string kContent = std::string("--content ") + ROADHOLD_CONTENT_DIR;
const std::string kData = ROADHOLD_TEST_DATA_DIR;

TEST(Runner, ReportsPassedAndFailedExpectationsAndGoesOn) {
    GameRun r = RunGame("--headless --memory-store " + kContent + " --script " + kData + "/scenarios/mixed.json");
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("scenario: 4 passed, 3 failed"), std::string::npos) << r.output;
    // A failure names the file, the step and what differed.
    EXPECT_NE(
        r.output.find("mixed.json: step 1 (at 0.500 s): expected /World/Fan:Rotator.rotationSpeed equals 31, found 30"),
        std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("step 2 (at 0.500 s): expected /World/Nowhere.activeSelf, but it resolves to nothing"),
              std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("no method NoSuchMethod"), std::string::npos) << r.output;
}

TEST(Runner, MalformedScriptNamesTheStepAndExitsTwo) {
    GameRun r = RunGame("--headless --memory-store " + kContent + " --script " + kData + "/scenarios/malformed.json");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.output.find("malformed.json: steps[0]: \"expect\" needs equals"), std::string::npos) << r.output;
}

TEST(Runner, BadFlagsGetOneLineAndExitTwo) {
    for (const char* args :
         {"--bogus", "--frames x", "--seconds -1", "--frame-time 0", "--seconds 1 --frames 2", "--content"}) {
        GameRun r = RunGame(args);
        EXPECT_EQ(r.exitCode, 2) << args;
        EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << args << ": " << r.output;
    }
}

TEST(Runner, HelpListsEveryFlag) {
    GameRun r = RunGame("--help");
    EXPECT_EQ(r.exitCode, 0);
    for (const char* flag : {"--headless", "--content", "--data-dir", "--script", "--seconds", "--frames", "--seed",
                             "--frame-time", "--check-content", "--screenshot", "--after"})
        EXPECT_NE(r.output.find(flag), std::string::npos) << flag;
}

TEST(ContentChecker, ListsEveryErrorWithFileAndPath) {
    GameRun r = RunGame("--check-content --content " + kData + "/broken-content");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(
        r.output.find("scenes/broken.json: objects[0].components[0].rotationSpeed: expected a number, found a string"),
        std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("scenes/broken.json: objects[1].components[0].type: unknown component type \"NoSuchType\""),
              std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("project.json: scenes[1]: path \"../outside.json\" leaves the content folder"),
              std::string::npos)
        << r.output;
}

TEST(ContentChecker, GameContentIsClean) {
    GameRun r = RunGame("--check-content " + kContent);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("content OK"), std::string::npos);
}

TEST(Runner, SameScriptSameSeedSameResult) {
    std::string args =
        "--headless --memory-store --seconds 2 " + kContent + " --script " + kData + "/scenarios/mixed.json";
    EXPECT_EQ(RunGame(args).output, RunGame(args).output);
}

}  // namespace
