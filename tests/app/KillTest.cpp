// The real game killed at random while it saves, alone and with a second copy started on the
// same data folder: after every kill the progress loads cleanly and is the last state or newer.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/services/FilePrefsStore.h"
#include "services/TempFolder.h"

namespace {

using platform::testing::TempFolder;

// Money goes up by one every frame, and every change is saved at once.
std::string SavingScript(int frames) {
    std::string s = R"({ "startScene": 1, "frameTime": 0.016666668, "steps": [)";
    for (int i = 0; i < frames; ++i)
        s += std::string(i ? "," : "") + R"({"frame": )" + std::to_string(i) +
             R"(, "call": "GameManager.ChangeMoney", "arg": 1})";
    return s + "]}";
}

pid_t StartWith(const std::vector<std::string>& args, const std::string& errors) {
    pid_t pid = fork();
    if (pid != 0) return pid;
    int out = ::open("/dev/null", O_WRONLY);
    int err = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(out, 1);
    ::dup2(err, 2);
    std::vector<const char*> argv{ROADHOLD_BINARY};
    for (const std::string& a : args) argv.push_back(a.c_str());
    argv.push_back(nullptr);
    ::execv(ROADHOLD_BINARY, const_cast<char* const*>(argv.data()));
    ::_exit(127);
}

pid_t StartGame(const std::string& dataDir, const std::string& script, const std::string& errors) {
    return StartWith({"--headless", "--content", ROADHOLD_CONTENT_DIR, "--data-dir", dataDir, "--script", script},
                     errors);
}

// The money now on the disk; fails the test if the store does not load cleanly.
int StoredMoney(const std::string& dataDir) {
    platform::FilePrefsStore store(dataDir);
    platform::PrefsLoad load = store.Load();
    EXPECT_EQ(load.problem, "");
    auto it = load.values.find("moneyCount");
    return it == load.values.end() ? 0 : it->second;
}

// When and how the progress file was last replaced; empty before the first save.
std::string SaveStamp(const std::string& dataDir) {
    struct stat st {};
    if (::stat((dataDir + "/prefs.json").c_str(), &st) != 0) return {};
    return std::to_string(st.st_ino) + ":" + std::to_string(st.st_mtim.tv_sec) + "." +
           std::to_string(st.st_mtim.tv_nsec);
}

void WaitForASave(const std::string& dataDir, const std::string& before) {
    auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (SaveStamp(dataDir) == before && std::chrono::steady_clock::now() < give_up)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

TEST(KillTest, KilledWhileSavingTheGameAlwaysLeavesTheLastProgressOrNewer) {
    TempFolder folder;
    const std::string data = folder / "data", script = folder / "saving.json";
    platform::testing::WriteFile(script, SavingScript(3000));
    std::filesystem::create_directories(data);
    unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);

    int money = 0, refused = 0;
#ifdef __SANITIZE_ADDRESS__
    constexpr int kRounds = 12;  // each start of the instrumented game takes a second or two
#else
    constexpr int kRounds = 30;
#endif
    for (int round = 0; round < kRounds; ++round) {
        // Every third round a second copy starts on the same folder a moment later.
        bool two = round % 3 == 2;
        const std::string before = SaveStamp(data);
        std::vector<pid_t> games{StartGame(data, script, folder / "errors0")};
        if (two) {
            std::this_thread::sleep_for(std::chrono::milliseconds(rng() % 40));
            games.push_back(StartGame(data, script, folder / "errors1"));
        }
        // Killed a little after its first save of the round, however long the build takes to start.
        WaitForASave(data, before);
        std::this_thread::sleep_for(std::chrono::milliseconds(rng() % 40));
        for (pid_t g : games) ::kill(g, SIGKILL);
        for (size_t i = 0; i < games.size(); ++i) {
            int status = 0;
            ASSERT_EQ(::waitpid(games[i], &status, 0), games[i]);
            if (WIFEXITED(status)) {
                // Only a copy that found the folder taken may end by itself, and it says why.
                EXPECT_EQ(WEXITSTATUS(status), 1);
                EXPECT_NE(
                    platform::testing::ReadFile(folder / ("errors" + std::to_string(i))).find("in use by another copy"),
                    std::string::npos);
                ++refused;
            }
        }
        int now = StoredMoney(data);
        EXPECT_GE(now, money) << "round " << round << " went back in time";
        money = now;
    }
    EXPECT_GT(money, 100) << "the games saved before they were killed";
    EXPECT_GT(refused, 0) << "no second copy was ever refused";
    for (const auto& e : std::filesystem::directory_iterator(data)) {
        std::string name = e.path().filename();
        EXPECT_EQ(name.find("broken"), std::string::npos) << name;
    }
}

// Autoplay on a data folder saves as a player's game does (the first run, every purchase, every
// win), and a kill at any moment leaves progress that loads cleanly with the game's values.
TEST(KillTest, AutoplayKilledOnADataFolderLeavesProgressThatLoads) {
    TempFolder folder;
    const std::string data = folder / "data";
    std::filesystem::create_directories(data);
    unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
#ifdef __SANITIZE_ADDRESS__
    constexpr int kRounds = 3;
#else
    constexpr int kRounds = 6;
#endif
    for (int round = 0; round < kRounds; ++round) {
        const std::string before = SaveStamp(data);
        pid_t game = StartWith(
            {"--headless", "--autoplay", "--content", ROADHOLD_CONTENT_DIR, "--data-dir", data, "--levels", "1-30"},
            folder / "errors");
        WaitForASave(data, before);
        EXPECT_NE(SaveStamp(data), before) << "autoplay saved nothing to " << data;
        std::this_thread::sleep_for(std::chrono::milliseconds(rng() % 300));
        ::kill(game, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(game, &status, 0), game);
        EXPECT_TRUE(WIFSIGNALED(status)) << platform::testing::ReadFile(folder / "errors");
        platform::FilePrefsStore store(data);
        platform::PrefsLoad load = store.Load();
        EXPECT_EQ(load.problem, "") << "round " << round;
        for (const char* key : {"currentLevel", "moneyCount"})
            EXPECT_TRUE(load.values.count(key)) << key << " missing after round " << round;
        EXPECT_GE(load.values["currentLevel"], 1);
        EXPECT_GE(load.values["moneyCount"], 0);
    }
    for (const auto& e : std::filesystem::directory_iterator(data)) {
        std::string name = e.path().filename();
        EXPECT_EQ(name.find("broken"), std::string::npos) << name;
    }
}

}  // namespace
