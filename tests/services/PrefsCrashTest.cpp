// A save killed at any moment leaves the old or the new progress on the disk, never a mix.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <random>
#include <string>

#include "TempFolder.h"
#include "platform/services/FilePrefsStore.h"
#include "platform/services/Prefs.h"

namespace platform {
namespace {

constexpr int kCards = 300;  // enough keys that a kill often lands inside a write

std::int32_t CardValue(int round, int card) { return round * 1000 + card; }

void WriteRound(int round) {
    Prefs::SetInt("counter", round);
    Prefs::SetInt("negative", -round);
    for (int c = 0; c < kCards; ++c) Prefs::SetInt("cardLevels" + std::to_string(c), CardValue(round, c));
}

// Whether the loaded values are exactly the ones one round wrote.
::testing::AssertionResult IsOneRound(int round) {
    if (Prefs::values().size() != kCards + 2u)
        return ::testing::AssertionFailure() << Prefs::values().size() << " keys";
    if (Prefs::GetInt("negative") != -round) return ::testing::AssertionFailure() << "negative mixed";
    for (int c = 0; c < kCards; ++c)
        if (Prefs::GetInt("cardLevels" + std::to_string(c)) != CardValue(round, c))
            return ::testing::AssertionFailure() << "card " << c << " from another round";
    return ::testing::AssertionSuccess();
}

[[noreturn]] void SaveForever(const std::string& folder, std::atomic<int>* started) {
    alarm(120);  // never outlive a test run that lost track of us
    Prefs::Install(std::make_unique<FilePrefsStore>(folder));
    for (int round = Prefs::GetInt("counter") + 1;; ++round) {
        WriteRound(round);
        started->store(round);
        Prefs::Save();
    }
}

TEST(PrefsCrash, KilledSaveLoopAlwaysLeavesALoadableRoundTheChildWrote) {
    testing::TempFolder folder;
    void* shared = mmap(nullptr, sizeof(std::atomic<int>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(shared, MAP_FAILED);
    auto* started = new (shared) std::atomic<int>(0);

    Prefs::Install(std::make_unique<FilePrefsStore>(folder.path()));
    WriteRound(0);
    ASSERT_TRUE(Prefs::Save());
    Prefs::Install(nullptr);  // one writer at a time: the child owns the folder while it runs

    unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    int durable = 0;
    for (int kill = 0; kill < 10; ++kill) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) SaveForever(folder.path(), started);

        // Let the child get some saves done, then kill it somewhere inside one.
        int goal = durable + 1 + static_cast<int>(rng() % 20);
        while (started->load() < goal) {
            ASSERT_EQ(waitpid(child, nullptr, WNOHANG), 0) << "the saving child ended by itself";
            usleep(100);
        }
        usleep(rng() % 5000);
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        ASSERT_EQ(waitpid(child, nullptr, 0), child);
        int highest = started->load();

        Prefs::Install(std::make_unique<FilePrefsStore>(folder.path()));
        ASSERT_EQ(Prefs::loadProblem(), "");
        int round = Prefs::GetInt("counter");
        EXPECT_GE(round, goal - 1) << "lost a save that had finished";
        EXPECT_LE(round, highest);
        EXPECT_TRUE(IsOneRound(round)) << "round " << round;
        durable = round;
        Prefs::Install(nullptr);
    }
    for (const auto& e : std::filesystem::directory_iterator(folder.path()))
        EXPECT_EQ(e.path().filename().string().find("broken"), std::string::npos);
    Prefs::Install(nullptr);
    munmap(shared, sizeof(std::atomic<int>));
}

}  // namespace
}  // namespace platform
