/*
 * Drives the game through RunGame with a string of command-line flags, then judges it by two
 * things alone: the exit code and the text it printed. The tests agree on what the codes mean: 0
 * for a run or check with nothing wrong, 1 for failed expectations, a first scene that will not
 * start or content with errors, and 2 for flags or scripts refused up front. Scripts come from the
 * test data folder or are written to temporary files just before the run. The tests share no state
 * beyond two constant strings, so their order does not matter.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/GameRun.h"
#include "services/TempFolder.h"

namespace {

// Holds the flag together with its folder, so it is pasted whole into a command line. kData below
// is a bare folder, to which the tests add a path and, where needed, a flag of their own.
const std::string kContent = std::string("--content ") + ROADHOLD_CONTENT_DIR;
const std::string kData = ROADHOLD_TEST_DATA_DIR;

TEST(Runner, ReportsPassedAndFailedExpectationsAndGoesOn) {
    // Seven expectations are counted although the first failure comes at step 1, which shows that
    // a failed one does not end the run. The exit code is 1 here, not 2, because the script itself
    // loaded.
    GameRun r = RunGame("--headless --memory-store " + kContent + " --script " + kData + "/scenarios/mixed.json");
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("scenario: 4 passed, 3 failed"), std::string::npos) << r.output;
    // A failure names the file, the step and what differed.
    EXPECT_NE(
        r.output.find("mixed.json: step 1 (at 0.500 s): expected /World/Fan:Rotator.rotationSpeed equals 31, found 30"),
        std::string::npos)
        << r.output;
    // A path that names no object counts as a failed expectation with its own wording, so it can
    // be told apart from a value that differs.
    EXPECT_NE(r.output.find("step 2 (at 0.500 s): expected /World/Nowhere.activeSelf, but it resolves to nothing"),
              std::string::npos)
        << r.output;
    // A call to a method that does not exist must be named in the output too, without stopping the
    // steps around it.
    EXPECT_NE(r.output.find("no method NoSuchMethod"), std::string::npos) << r.output;
}

TEST(Runner, MalformedScriptNamesTheStepAndExitsTwo) {
    // The script is refused as a whole, so the code is 2, and the message gives the place inside
    // the JSON (steps[0]) in place of a time in the run.
    GameRun r = RunGame("--headless --memory-store " + kContent + " --script " + kData + "/scenarios/malformed.json");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.output.find("malformed.json: steps[0]: \"expect\" needs equals"), std::string::npos) << r.output;
}

// Every script value is checked when the script loads, before any frame runs, so a wrong type
// or an absurd number is one line naming its step, never a crash half-way through a run.
TEST(Runner, ScriptValuesOfTheWrongShapeAreRefusedAtLoad) {
    struct Case {
        const char* script;
        const char* message;
    };
    // The large numbers sit just past, or far past, what a field can hold: 4294967296 is 2^32, one
    // more than an unsigned 32-bit value takes, and 1e20 is beyond 64-bit integers. 1e400 is too
    // big even for a double, whose limit is near 1.8e308, so that case expects a line and column
    // instead of a step's path. Its message stops at "column" and leaves the number open.
    const Case cases[] = {
        {R"({"steps": [{"at": 0, "pointer": "down", "x": "left"}]})", "steps[0].x: expected a number"},
        {R"({"steps": [{"at": 0, "touch": "down", "id": "one"}]})", "steps[0].id: expected a whole number"},
        {R"({"steps": [{"at": 0, "touch": "down", "id": 1e20}]})", "steps[0].id: expected a whole number"},
        {R"({"steps": [{"at": 0, "key": 5}]})", "steps[0].key: expected a key name"},
        {R"({"steps": [{"at": 0, "call": "/A:B.C", "args": [[1, "a", 3]]}]})", "steps[0].args[0]: expected a vector"},
        {R"({"steps": [{"at": 0, "call": "/A:B.C", "arg": {"deep": [[]]}}]})", "steps[0].arg: expected a number"},
        {R"({"steps": [{"at": 0, "expect": "/A.x", "greater": "3"}]})", "steps[0].greater: expected a number"},
        {R"({"steps": [{"frame": 4294967296, "expect": "/A.x", "equals": 1}]})", "steps[0].frame: expected a frame"},
        {R"({"frameTime": 1e-300, "steps": []})", "frameTime: expected a number of seconds from 0.0001 to 1"},
        {R"({"seed": 1e20, "steps": []})", "seed: expected a whole number"},
        {R"({"prefs": {"moneyCount": 4294967296}, "steps": []})", "prefs.moneyCount: store values are 32-bit"},
        {R"({"steps": [{"at": 1e400, "expect": "/A.x", "equals": 1}]})", "line 1, column"},
    };
    // Lives to the end of the test, since both bad.json in the loop and deep.json after it are
    // written here.
    platform::testing::TempFolder folder;
    for (const Case& c : cases) {
        std::string file = folder / "bad.json";
        // Each case overwrites the same file, so the run must come after this write and before the
        // next pass.
        platform::testing::WriteFile(file, c.script);
        GameRun r = RunGame("--headless --memory-store " + kContent + " --script " + file);
        EXPECT_EQ(r.exitCode, 2) << c.script << "\n" << r.output;
        EXPECT_NE(r.output.find(std::string("bad.json: ") + c.message), std::string::npos) << c.script << "\n"
                                                                                           << r.output;
        // One newline in all the output means that the error line stands alone, with no second
        // error and no frame or scenario report after it.
        EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
    }
    // Nesting a person would never write is refused without walking it.
    std::string deep = R"({"steps": [{"at": 0, "call": "/A:B.C", "arg": )" + std::string(100000, '[') +
                       std::string(100000, ']') + "}]}";
    // The column can be worked out. The text before the brackets is 46 characters, so the first
    // bracket is at column 47 and column 172 holds the 126th. Three levels are open by then (the
    // script, its steps and the step), and 3 + 126 = 129 is the first depth past 128. A change to
    // the text before the brackets moves the column.
    platform::testing::WriteFile(folder / "deep.json", deep);
    GameRun r = RunGame("--headless --memory-store " + kContent + " --script " + (folder / "deep.json"));
    EXPECT_EQ(r.exitCode, 2) << r.output;
    EXPECT_NE(r.output.find("deep.json: line 1, column 172: nested deeper than 128 levels"), std::string::npos)
        << r.output;
}

// The scene manager is taken down on this path too: under AddressSanitizer a second free at
// exit would fail the run.
TEST(Runner, AFirstSceneThatCannotLoadEndsTheRunCleanly) {
    platform::testing::TempFolder folder;
    // The project file is valid but lists a scene that is never written, so the run gets as far as
    // starting scene 0 and fails there. That gives exit code 1, not the 2 of a refused command
    // line.
    platform::testing::WriteFile(folder / "project.json", R"({ "scenes": ["scenes/missing.json"] })");
    GameRun r = RunGame("--headless --memory-store --content " + folder.path());
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("cannot start scene 0"), std::string::npos) << r.output;
}

TEST(Runner, BadFlagsGetOneLineAndExitTwo) {
    // Three kinds of fault are mixed here: values out of range or badly spelt, flags that exclude
    // each other, and flags that lack one they depend on, such as --sizes without --screenshot.
    // Spellings that strtod would accept, such as 1e1, nan, 0x10 or a leading space, must be
    // refused as well. A new entry should hold a single fault, because the test does not look at
    // which message was printed.
    for (const char* args : {"--bogus",
                             "--frames x",
                             "--seconds -1",
                             "--frame-time 0",
                             "--seconds 1 --frames 2",
                             "--content",
                             "--capture a.png --headless",
                             "--capture a.png --screenshot b.png",
                             "--record",
                             "--headless --record x.json",
                             "--screenshot a.png --record x.json",
                             "--frames 1e30",
                             "--seed 1e20",
                             "--seed -1",
                             "--data-dir ''",
                             "--frame-time 1e-300",
                             "--frame-time 1e9",
                             "--seconds 1e300",
                             "--after nan",
                             "--sizes 1280x720",
                             "--screenshot a.png --sizes 1280x",
                             "--screenshot a.png --sizes 1280x720,",
                             "--screenshot a.png --sizes 10x10",
                             "--screenshot a.png --sizes 1280x720x3",
                             "--frames 0x10",
                             "--seconds ' 3'",
                             "--seconds 1e1",
                             "--seconds -",
                             "--max-seconds 5",
                             "--headless --max-seconds 0",
                             "--headless --autoplay --frames 3",
                             "--headless --autoplay --memory-store --data-dir d",
                             "--quality medium",
                             "--render-scale 0.1",
                             "--render-scale 2",
                             "--render-scale",
                             "--window 1280",
                             "--window 1280x720,720x1280",
                             "--window 32x32",
                             "--window 1280x720 --headless",
                             "--window 1280x720 --screenshot a.png --sizes 1280x720",
                             "--frame-report 5",
                             "--frame-report 5 --seconds 5",
                             "--frame-report 1 --seconds 5 --headless",
                             "--frame-report 1 --seconds 5 --capture a.png",
                             "--profile-passes --seconds 5"}) {
        GameRun r = RunGame(args);
        EXPECT_EQ(r.exitCode, 2) << args;
        // A refusal is exactly one line, so usage text printed after the error would fail this.
        EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << args << ": " << r.output;
    }
}

TEST(Runner, HelpListsEveryFlag) {
    GameRun r = RunGame("--help");
    EXPECT_EQ(r.exitCode, 0);
    // The list is kept by hand, so a new flag is covered only once it is added here. No name in it
    // is part of another, so finding --max-seconds, for example, cannot stand in for a missing
    // --seconds.
    for (const char* flag : {"--headless", "--content",      "--data-dir",   "--script",        "--seconds",
                             "--frames",   "--seed",         "--frame-time", "--check-content", "--screenshot",
                             "--sizes",    "--capture",      "--after",      "--record",        "--max-seconds",
                             "--quality",  "--render-scale", "--window",     "--frame-report",  "--profile-passes"})
        EXPECT_NE(r.output.find(flag), std::string::npos) << flag;
}

TEST(ContentChecker, ListsEveryErrorWithFileAndPath) {
    // The three messages searched for below come from this one run and from two different files,
    // so the checker has to carry on after the first error it finds.
    GameRun r = RunGame("--check-content --content " + kData + "/broken-content");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(
        r.output.find("scenes/broken.json: objects[0].components[0].rotationSpeed: expected a number, found a string"),
        std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("scenes/broken.json: objects[1].components[0].type: unknown component type \"NoSuchType\""),
              std::string::npos)
        << r.output;
    // The path climbs out with "..", and the message must blame that rather than a file that
    // cannot be found.
    EXPECT_NE(r.output.find("project.json: scenes[1]: path \"../outside.json\" leaves the content folder"),
              std::string::npos)
        << r.output;
}

TEST(ContentChecker, GameContentIsClean) {
    // kContent already carries its --content flag, so this is the same form of command as in the
    // test above, pointed at the game's own folder.
    GameRun r = RunGame("--check-content " + kContent);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("content OK"), std::string::npos);
}

TEST(Runner, SameScriptSameSeedSameResult) {
    std::string args =
        "--headless --memory-store --seconds 2 " + kContent + " --script " + kData + "/scenarios/mixed.json";
    // The whole output is compared, so anything printed that varies between runs, such as a
    // wall-clock time, would break this test. The memory store keeps one run's saved values from
    // reaching the next.
    EXPECT_EQ(RunGame(args).output, RunGame(args).output);
}

// The service selectors against a known run: a key written as 0 is present, a line logged after
// an expectNoLog fails the next one, and selectors of what is missing say what is missing.
TEST(Runner, ServiceSelectorsReadTheRunAndExplainWhatIsMissing) {
    GameRun r = RunGame("--headless --memory-store " + kContent + " --script " + kData + "/scenarios/services.json");
    EXPECT_EQ(r.exitCode, 1) << r.output;
    // The six failures counted here are the six lines searched for below, steps 9 to 14. They
    // share the time 0.050 s, so one failing step must not hold back the others due at the same
    // moment.
    EXPECT_NE(r.output.find("scenario: 6 passed, 6 failed"), std::string::npos) << r.output;
    // Adjacent literals join into one string, so "out " and "of range" are searched for as one
    // phrase. Only the commas separate the entries; a lost comma would merge two lines into one
    // that is never found.
    for (const char* line : {
             "step 9 (at 0.050 s): expected the log not to contain \"slots are full\"",
             "step 10 (at 0.050 s): expected Mixer.Drums, but it resolves to nothing: the mixer has no group \"Drums\" "
             "(it has Music, SFX)",
             "step 11 (at 0.050 s): expected Analytics[0].name, but it resolves to nothing: Analytics[0].name: index 0 "
             "out "
             "of range (0 recorded)",
             "step 12 (at 0.050 s): expected Notifications.count, but it resolves to nothing: notifications are "
             "recorded only on the pretend phone",
             "step 13 (at 0.050 s): spawn combat/munitions/nothing: no such prefab",
             "step 14 (at 0.050 s): expected /CardManager.mesh.vertexCount, but it resolves to nothing: /CardManager "
             "has no MeshFilter",
         })
        EXPECT_NE(r.output.find(line), std::string::npos) << line << "\n" << r.output;
}

// Malformed new steps and run fields are refused with their JSON path, before anything runs.
TEST(Runner, MalformedServiceStepsAreRefused) {
    struct Case {
        const char* script;
        const char* message;
    } cases[] = {
        {R"({"steps": [{"at": 0, "spawn": "combat/munitions/mine"}]})",
         "steps[0]: \"spawn\" needs a \"name\" for the clone"},
        {R"({"steps": [{"at": 0, "spawn": "combat/munitions/mine", "name": "M", "position": [1, 2]}]})",
         "steps[0]: position: expected [x, y, z]"},
        {R"({"steps": [{"at": 0, "expectNoLog": 3}]})", "steps[0]: expectNoLog: expected a string"},
        {R"({"steps": [{"at": 0, "key": "a", "state": "held"}]})", "steps[0]: state: expected \"down\" or \"up\""},
        {R"({"frameTimes": [0.016, -1], "steps": []})", "frameTimes: [1]: expected seconds >= 0"},
        {R"({"platform": "ios", "steps": []})", "platform: expected \"android\" or \"desktop\""},
    };
    // The process id in the name keeps test processes that run at the same time from overwriting
    // each other's script.
    std::string file = std::filesystem::temp_directory_path() / ("rh_malformed_" + std::to_string(getpid()) + ".json");
    for (const Case& c : cases) {
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the game reads it. Opening it again for the next case empties it first.
        std::ofstream(file) << c.script;
        GameRun r = RunGame("--headless --memory-store " + kContent + " --script " + file);
        EXPECT_EQ(r.exitCode, 2) << c.script << ": " << r.output;
        // The message must start with the path just as it was passed on the command line, followed
        // by the place in the JSON.
        EXPECT_NE(r.output.find(file + ": " + c.message), std::string::npos) << c.script << ": " << r.output;
    }
    // Reached even when a case fails, because the loop uses EXPECT, which does not leave the test
    // as ASSERT would.
    std::filesystem::remove(file);
}

// A script with frame times steps exactly those frames and then runs its final checks.
TEST(Runner, RecordedFrameTimesDriveTheRun) {
    std::string file = std::filesystem::temp_directory_path() / ("rh_frames_" + std::to_string(getpid()) + ".json");
    // The times add up to 0.25, 0.375 and 0.4375 s, all exact in binary, so "equals" meets no
    // rounding error. The first step is due at 0.375 s, when two frames have run, and the second
    // at frame 3, when time stands at 0.4375.
    std::ofstream(file) << R"({"startScene": 2, "frameTimes": [0.25, 0.125, 0.0625],
        "steps": [{"at": 0.375, "expect": "Time.frameCount", "equals": 2},
                  {"frame": 3, "expect": "Time.time", "equals": 0.4375}]})";
    GameRun r = RunGame("--headless --memory-store " + kContent + " --script " + file);
    std::filesystem::remove(file);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    // 0.4375 s is printed with two decimals as 0.44. Three frames is the length of frameTimes, as
    // the command line gives no length of its own.
    EXPECT_NE(r.output.find("headless: 3 frames, 0.44 s simulated"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("scenario: 2 passed, 0 failed"), std::string::npos) << r.output;
}

}  // namespace
