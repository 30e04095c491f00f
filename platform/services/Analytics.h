#pragma once
#include <memory>
#include <string_view>

namespace platform {

// Where level events go: a local file on the desktop, a recorder in tests. No network.
class AnalyticsSink {
public:
    virtual ~AnalyticsSink() = default;
    virtual void LevelStarted(std::string_view name) = 0;
    virtual void LevelFinished(bool success, int score, std::string_view name) = 0;
};

// The game's analytics calls; they go to the installed sink, or nowhere without one.
class Analytics {
public:
    static void LevelStarted(std::string_view name);
    static void LevelFinished(bool success, int score, std::string_view name);

    static void Install(std::unique_ptr<AnalyticsSink> sink);
    static AnalyticsSink* sink();
};

}  // namespace platform
