#pragma once
#include <chrono>

namespace platform {

// Holds the loop to a frame rate: Wait() returns when the next frame is due, and measures the
// real time each frame took. A late frame starts the next one at once instead of catching up.
class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    // Seconds since the previous call (0 on the first), sleeping first if `fps` > 0 and the
    // frame came in early.
    double Wait(int fps);

private:
    Clock::time_point last_{};
    bool started_ = false;
};

}  // namespace platform
