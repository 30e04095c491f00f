// Files, flags and scripts made to hurt the game: each gets one clear line and its exit code.
// Every run has a memory cap and a time limit, so a bound that regresses fails the test instead of
// taking the machine's memory or hanging it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "app/GameRun.h"
#include "services/TempFolder.h"

namespace {

using platform::testing::TempFolder;
using platform::testing::WriteFile;

#if defined(__SANITIZE_ADDRESS__)
// GCC defines this macro under -fsanitize=address. Clang's __has_feature is tried only after it,
// because a compiler without that macro could not parse the call.
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
// Clang expands this to 1 or 0, so an uninstrumented Clang build also takes this branch and still
// gets the memory cap.
constexpr bool kAddressSanitizer = __has_feature(address_sanitizer);
#else
constexpr bool kAddressSanitizer = false;
#endif

// The space after the flag matters, since the whole command line is joined as text and split by
// the shell.
const std::string kShippedContent = std::string("--content ") + ROADHOLD_CONTENT_DIR;

// The game under 2 GiB of address space (the sanitizers reserve terabytes, so they get none) and
// 60 s; a run that needs more is a fault.
GameRun RunCapped(const std::string& args) {
    // ulimit counts in KiB: 2097152 KiB is 2 GiB. The limit set in the shell carries over through
    // exec to timeout and the game. A run killed at 60 s cannot return any of the codes 0 to 3
    // that the cases expect. Standard input comes from /dev/null, so a read from it ends at once
    // instead of waiting.
    return RunCommand(std::string(kAddressSanitizer ? "" : "ulimit -v 2097152; ") + "exec timeout -s KILL 60 " +
                      ROADHOLD_BINARY + " " + args + " 2>&1 </dev/null");
}

// A content folder of one scene holding prefab p0.
void OneSceneContent(const TempFolder& f) {
    // The prefabs folder stays empty here; the caller must write p0.json, which the scene refers
    // to.
    std::filesystem::create_directories(f / "c/prefabs");
    std::filesystem::create_directories(f / "c/scenes");
    WriteFile(f / "c/project.json", R"({"layers": ["Default"], "scenes": ["scenes/s.json"]})");
    WriteFile(f / "c/scenes/s.json", R"({"objects": [{"prefab": "p0"}]})");
}

// Prefab i holds `copies` instances of prefab i + 1, down to a leaf at `depth`.
std::string PrefabChain(const TempFolder& f, int depth, int copies) {
    // With depth 12 and 4 copies the files are p0 to p12, and p0 to p11 each hold four of the
    // next. That nests less than 16 deep, so the object limit is what trips. With depth 20 and one
    // copy there are only 21 prefabs in a line, so the nesting limit trips instead.
    OneSceneContent(f);
    for (int i = 0; i < depth; ++i) {
        std::string children;
        // The comma goes before every copy but the first, which keeps the array valid JSON for any
        // count.
        for (int c = 0; c < copies; ++c)
            children += std::string(c ? ", " : "") + R"({"prefab": "p)" + std::to_string(i + 1) + "\"}";
        WriteFile(f / ("c/prefabs/p" + std::to_string(i) + ".json"), R"({"children": [)" + children + "]}");
    }
    // The leaf ends the chain. Without it the last reference would name a missing prefab, and the
    // checker would have a different fault to report.
    WriteFile(f / ("c/prefabs/p" + std::to_string(depth) + ".json"), R"({"name": "Leaf"})");
    return "--check-content --content " + (f / "c");
}

// The progress file replaced by something else; the run goes on with fresh progress.
std::string ProgressIs(const TempFolder& f, const std::function<void(const std::string&)> make) {
    // The folder has to exist before make runs, because make puts its link or pipe directly inside
    // it.
    std::filesystem::create_directories(f / "data");
    make(f / "data/prefs.json");
    // The run ends by itself after two frames, so exit code 0 shows that the game got past the bad
    // progress file.
    return "--headless " + kShippedContent + " --data-dir " + (f / "data") + " --frames 2";
}

// The script lands in the test's own folder, while progress stays in memory, so one case cannot
// affect another.
std::string Script(const TempFolder& f, const std::string& text, const std::string& flags = "") {
    WriteFile(f / "s.json", text);
    return "--headless --memory-store " + kShippedContent + " " + flags + " --script " + (f / "s.json");
}

// The arguments come from a function because the table is built before any test runs, when the
// temporary folder and its paths do not exist yet.
struct Hostile {
    const char* name;
    std::function<std::string(const TempFolder&)> args;
    // In the table 0 means the run went on, 1 a content fault or a step that failed, 2 a flag or
    // script that was refused, and 3 the real-time limit.
    int exitCode;
    // A part of the output that must appear exactly once; paths that change with the temporary
    // folder are left out.
    const char* message;
};

class HostileInputTest : public ::testing::TestWithParam<Hostile> {};

TEST_P(HostileInputTest, GetsOneClearMessageAndItsExitCode) {
    // Declared before the run so that the files made by args last until the game has finished.
    TempFolder folder;
    GameRun r = RunCapped(GetParam().args(folder));
    EXPECT_EQ(r.exitCode, GetParam().exitCode) << r.output;
    const std::string message = GetParam().message;
    size_t at = r.output.find(message);
    EXPECT_NE(at, std::string::npos) << r.output;
    // Without this check a missing message would search again from npos + 1, which wraps to 0.
    if (at != std::string::npos) {
        EXPECT_EQ(r.output.find(message, at + 1), std::string::npos) << "said twice";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HostileInputTest,
    ::testing::Values(
        // 13 files of 4 copies each: 4^12 objects if nothing stopped it.
        Hostile{"PrefabChain", [](const TempFolder& f) { return PrefabChain(f, 12, 4); }, 1,
                "more than 50000 objects once the prefabs in it are expanded"},
        Hostile{"PrefabNesting", [](const TempFolder& f) { return PrefabChain(f, 20, 1); }, 1,
                "prefabs nest deeper than 16 levels"},
        Hostile{"ProgressLinkedToDevZero",
                [](const TempFolder& f) {
                    // ASSERT_EQ needs a function returning void, hence the inner lambda. /dev/zero
                    // never reaches an end, so reading it whole would only stop at the caps.
                    return ProgressIs(f, [](const std::string& p) { ASSERT_EQ(::symlink("/dev/zero", p.c_str()), 0); });
                },
                0, "is unreadable (not a regular file); kept it as"},
        Hostile{"ProgressIsANamedPipe",
                [](const TempFolder& f) {
                    // Opening a pipe for reading normally blocks until someone writes to it, and
                    // nobody does here.
                    return ProgressIs(f, [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); });
                },
                0, "is unreadable (not a regular file); kept it as"},
        Hostile{
            "ScriptIsDevZero",
            [](const TempFolder&) { return "--headless --memory-store " + kShippedContent + " --script /dev/zero"; }, 2,
            "/dev/zero: cannot read the script (not a regular file)"},
        Hostile{"ScriptIsANamedPipe",
                [](const TempFolder& f) {
                    ::mkfifo((f / "pipe").c_str(), 0600);
                    return "--headless --memory-store " + kShippedContent + " --script " + (f / "pipe");
                },
                2, "cannot read the script (not a regular file)"},
        Hostile{"LevelsWithSpaces",
                [](const TempFolder&) { return std::string("--headless --autoplay --levels ' 2-2'"); }, 2,
                "--levels needs a range of levels from 1 to 30"},
        Hostile{"LevelsInHex", [](const TempFolder&) { return std::string("--headless --autoplay --levels 0x2-0x2"); },
                2, "--levels needs a range of levels from 1 to 30"},
        Hostile{"SeedWithExponent", [](const TempFolder&) { return std::string("--headless --seed 1e3"); }, 2,
                "--seed needs a whole number"},
        Hostile{"AutoplayForSeconds",
                [](const TempFolder&) { return std::string("--headless --autoplay --seconds 5"); }, 2,
                "cannot be combined with --seconds or --frames"},
        Hostile{"RecordIntoAMissingFolder",
                [](const TempFolder& f) { return "--memory-store --record " + (f / "none/session.json"); }, 2,
                "--record cannot write"},
        Hostile{"TinyPhysicsStep",
                [](const TempFolder& f) {
                    // At 1e-9 s a single game second would need a billion physics steps.
                    return Script(f, R"({"steps": [{"at": 0, "set": "Time.fixedDeltaTime", "value": 1e-9}]})");
                },
                2, "steps[0].value: Time.fixedDeltaTime takes a number from 0.001 to 0.1 seconds"},
        Hostile{"HugeTimeScale",
                [](const TempFolder& f) {
                    return Script(f, R"({"steps": [{"at": 0, "set": "Time.timeScale", "value": 1e30}]})");
                },
                2, "steps[0].value: Time.timeScale takes a number from 0 to 10"},
        Hostile{"StepAtTenMillionSeconds",
                [](const TempFolder& f) { return Script(f, R"({"steps": [{"at": 1e7, "dump": "Time"}]})"); }, 2,
                "steps[0].at: expected seconds from 0 to 100000"},
        Hostile{"StepAtTheLastFrame",
                [](const TempFolder& f) { return Script(f, R"({"steps": [{"frame": 2147483647, "dump": "Time"}]})"); },
                2, "steps[0].frame: expected a frame number from 0 to 6000000"},
        Hostile{"SpawnBeyondTheFloats",
                [](const TempFolder& f) {
                    // 1e300 is a valid double but far above the largest float, about 3.4e38.
                    return Script(
                        f,
                        R"({"steps": [{"at": 0, "spawn": "scenery/rock", "name": "R", "position": [1e300, 0, 0]}]})");
                },
                2, "steps[0]: position: expected numbers from -10000 to 10000"},
        Hostile{
            "MoneyBeyondAnInt",
            [](const TempFolder& f) {
                // 1e30 is well-formed JSON but far above 2147483647, the largest 32-bit int.
                return Script(
                    f, R"({"startScene": 1, "steps": [{"frame": 1, "call": "GameManager.ChangeMoney", "arg": 1e30}]})");
            },
            1, "call GameManager.ChangeMoney: argument 1: "},
        Hostile{
            "FieldBeyondAnInt",
            [](const TempFolder& f) {
                return Script(
                    f, R"({"startScene": 1, "steps": [{"frame": 1, "set": "GameManager.moneyCount", "value": 1e30}]})");
            },
            1, "set GameManager.moneyCount: 1e+30 is not a whole number"},
        Hostile{"MoveFarOffTheField",
                [](const TempFolder& f) {
                    // Unlike 1e300, -1e20 fits a float, so only the range check can turn it down.
                    return Script(f, R"({"steps": [{"at": 0, "set": "/Boot.position", "value": [0, -1e20, 0]}]})");
                },
                2, "steps[0].value: expected numbers from -10000 to 10000"},
        Hostile{"RunOverItsRealTime",
                [](const TempFolder&) {
                    // The frame count is the largest 32-bit int, so the half second runs out
                    // first, long before the 60 s kill.
                    return "--headless --memory-store " + kShippedContent + " --frames 2147483647 --max-seconds 0.5";
                },
                3, "(--max-seconds 0.5)"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
