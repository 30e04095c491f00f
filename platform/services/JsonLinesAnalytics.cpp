/*
 * Turns level events into lines of JSON at the end of a log file. Each event method builds an
 * object stamped by the injected clock, dumps it as one line and passes it to Append, which adds
 * the newline and has AppendLine create the folder, open, write and close. The file is not kept
 * open between events, so the sink carries only its paths, its clock and the last error text.
 */
#include "platform/services/JsonLinesAnalytics.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/runtime/Debug.h"

namespace platform {
namespace {

using nlohmann::json;

// Writes the whole line with one append, so lines of concurrent runs never interleave.
std::string AppendLine(const std::string& folder, const std::string& path, const std::string& line) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return "cannot create the folder " + folder + ": " + ec.message();
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return "cannot open " + path + ": " + std::strerror(errno);
    ssize_t n;
    do n = ::write(fd, line.data(), line.size());
    while (n < 0 && errno == EINTR);
    std::string error =
        n == static_cast<ssize_t>(line.size()) ? "" : "cannot write " + path + ": " + std::strerror(errno);
    ::close(fd);
    return error;
}

}  // namespace

JsonLinesAnalytics::JsonLinesAnalytics(std::string folder, Clock clock)
    : folder_(std::move(folder)), path_(folder_ + "/" + kFileName), clock_(std::move(clock)) {}

std::string JsonLinesAnalytics::Timestamp(std::chrono::system_clock::time_point t) {
    using namespace std::chrono;
    auto ms = duration_cast<milliseconds>(t.time_since_epoch()).count();
    std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    int millis = static_cast<int>(ms % 1000);
    // The division truncates toward zero, so times before 1970 need a borrow: -250 ms gives 0 s
    // and -250, which becomes -1 s and 750, printed as 1969-12-31T23:59:59.750Z.
    if (millis < 0) {
        millis += 1000;
        --seconds;
    }
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[40];
    size_t n = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    std::snprintf(text + n, sizeof text - n, ".%03dZ", millis);
    return text;
}

void JsonLinesAnalytics::LevelStarted(std::string_view name) {
    json event = {{"event", "levelStarted"}, {"name", name}, {"time", Timestamp(clock_())}};
    // Bytes in the name that are not valid UTF-8 become replacement characters; the default
    // handler would throw instead.
    Append(event.dump(-1, ' ', false, json::error_handler_t::replace));
}

void JsonLinesAnalytics::LevelFinished(bool success, int score, std::string_view name) {
    json event = {{"event", "levelFinished"},
                  {"success", success},
                  {"score", score},
                  {"name", name},
                  {"time", Timestamp(clock_())}};
    Append(event.dump(-1, ' ', false, json::error_handler_t::replace));
}

void JsonLinesAnalytics::Append(std::string line) {
    line += '\n';
    std::string error = AppendLine(folder_, path_, line);
    // Analytics never stops the game; a lasting problem is logged once.
    if (!error.empty() && error != lastError_) Debug::LogWarning("analytics: " + error);
    // Success stores an empty text, so the same failure is logged again if it returns after a line
    // got through.
    lastError_ = error;
}

}  // namespace platform
