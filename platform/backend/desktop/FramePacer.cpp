#include "platform/backend/desktop/FramePacer.h"

#include <thread>

namespace platform {

double FramePacer::Wait(int fps) {
    Clock::time_point now = Clock::now();
    if (!started_) {
        started_ = true;
        last_ = now;
        return 0.0;
    }
    if (fps > 0) {
        auto due = last_ + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
        // Sleep most of the way, then spin: sleeps overshoot by up to a millisecond.
        if (due - now > std::chrono::milliseconds(2)) std::this_thread::sleep_until(due - std::chrono::milliseconds(1));
        while (Clock::now() < due) std::this_thread::yield();
        now = Clock::now();
    }
    double seconds = std::chrono::duration<double>(now - last_).count();
    last_ = now;
    return seconds;
}

}  // namespace platform
