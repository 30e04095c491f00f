// The display going away under a running game (the X server stops) ends it with one message and
// an ordinary exit code, not an abort while its singletons are torn down.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "platform/backend/desktop/VirtualDisplay.h"

namespace platform {
namespace {

TEST(DisplayLoss, TheGameStopsWithAMessageWhenItsDisplayGoesAway) {
    if (std::getenv("ROADHOLD_USE_DISPLAY")) GTEST_SKIP() << "would stop a display the test does not own";
    VirtualDisplay display;
    std::string why;
    if (!display.Ensure(why)) GTEST_SKIP() << "no display: " << why;
    std::filesystem::path err =
        std::filesystem::temp_directory_path() / ("rh_display_loss_" + std::to_string(getpid()));
    pid_t game = fork();
    ASSERT_GE(game, 0);
    if (game == 0) {
        if (!std::freopen("/dev/null", "w", stdout) || !std::freopen(err.c_str(), "w", stderr)) _exit(126);
        execl(ROADHOLD_BINARY, ROADHOLD_BINARY, "--memory-store", "--content", ROADHOLD_CONTENT_DIR, nullptr);
        _exit(127);
    }
    // Into its frames: the GL driver's render threads show the window is up, however slow the start.
    auto threads = [game] {
        std::error_code ec;
        auto tasks = std::filesystem::directory_iterator("/proc/" + std::to_string(game) + "/task", ec);
        return ec ? 0 : std::distance(tasks, std::filesystem::directory_iterator());
    };
    for (int i = 0; i < 300 && threads() < 2; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    display.Stop();
    int status = 0;
    ASSERT_EQ(waitpid(game, &status, 0), game);
    std::ifstream in(err);
    std::string errors((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(err);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0) << "\n"
                                   << errors;
    EXPECT_EQ(WEXITSTATUS(status), 1) << errors;
    EXPECT_NE(errors.find("the display went away"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("double free"), std::string::npos) << errors;
}

}  // namespace
}  // namespace platform
