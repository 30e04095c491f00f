#pragma once
#include <chrono>
#include <cstdio>
#include <optional>

namespace roadhold {

// Ends a run that takes longer in real time than it was given (--max-seconds), whatever it plays.
class WallClockGuard {
public:
    // The exit code of a run the guard ended.
    static constexpr int kExitCode = 3;

    explicit WallClockGuard(std::optional<double> seconds)
        : limit_(seconds), start_(std::chrono::steady_clock::now()) {}

    // True (once it has said so on stderr) when the run is over its time.
    bool Expired(long frame) const {
        if (!limit_) return false;
        const double spent = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
        if (spent <= *limit_) return false;
        std::fprintf(stderr, "roadhold: stopped at frame %ld after %.1f s of real time (--max-seconds %g)\n", frame,
                     spent, *limit_);
        return true;
    }

private:
    std::optional<double> limit_;
    std::chrono::steady_clock::time_point start_;
};

}  // namespace roadhold
