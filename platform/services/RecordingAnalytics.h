#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/services/Analytics.h"

namespace platform {

// Keeps every analytics call so tests can check what the game reported; with a `forward` sink
// the events still reach it (a scenario watching the real log).
class RecordingAnalytics : public AnalyticsSink {
public:
    RecordingAnalytics() = default;
    explicit RecordingAnalytics(std::unique_ptr<AnalyticsSink> forwardTo) : forward(std::move(forwardTo)) {}

    struct Event {
        bool finished = false;  // false: level started
        bool success = false;
        int score = 0;
        std::string name;
        bool operator==(const Event&) const = default;
    };
    static Event Started(std::string name) { return {false, false, 0, std::move(name)}; }
    static Event Finished(bool success, int score, std::string name) { return {true, success, score, std::move(name)}; }

    void LevelStarted(std::string_view name) override {
        events.push_back(Started(std::string(name)));
        if (forward) forward->LevelStarted(name);
    }
    void LevelFinished(bool success, int score, std::string_view name) override {
        events.push_back(Finished(success, score, std::string(name)));
        if (forward) forward->LevelFinished(success, score, name);
    }

    std::vector<Event> events;
    std::unique_ptr<AnalyticsSink> forward;
};

}  // namespace platform
