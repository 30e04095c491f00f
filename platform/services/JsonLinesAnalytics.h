#pragma once
#include <chrono>
#include <functional>
#include <string>

#include "platform/services/Analytics.h"

namespace platform {

// Appends one JSON object per event to <folder>/analytics.jsonl, e.g.
//   {"event":"levelFinished","name":"7","score":0,"success":true,"time":"2025-03-01T18:04:05.250Z"}
class JsonLinesAnalytics : public AnalyticsSink {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;
    static constexpr const char* kFileName = "analytics.jsonl";

    explicit JsonLinesAnalytics(std::string folder, Clock clock = std::chrono::system_clock::now);
    void LevelStarted(std::string_view name) override;
    void LevelFinished(bool success, int score, std::string_view name) override;

    const std::string& path() const { return path_; }
    // Formats a time as UTC ISO 8601 with milliseconds.
    static std::string Timestamp(std::chrono::system_clock::time_point t);

private:
    void Append(std::string line);

    std::string folder_, path_;
    Clock clock_;
    std::string lastError_;
};

}  // namespace platform
