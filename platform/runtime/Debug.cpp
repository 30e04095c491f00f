/*
 * Collects log lines, each with its level and frame number, in one state shared by the whole
 * process, and prints them to stderr while echo is on.
 */
#include "platform/runtime/Debug.h"

#include <cstdio>

#include "platform/runtime/Time.h"

namespace platform {
namespace {

struct LogState {
    std::vector<Debug::Line> lines;
    bool echo = false;
};

LogState& State() {
    static LogState s;
    return s;
}

// The 20001st line removes the oldest 10000 at once, leaving 10001, so the costly shift happens
// once in 10000 lines rather than on each one.
void Append(Debug::Level level, std::string_view text) {
    LogState& s = State();
    s.lines.push_back({level, std::string(text), Time::frameCount()});
    // Keep the log bounded in long runs; the newest lines matter.
    if (s.lines.size() > 20000) s.lines.erase(s.lines.begin(), s.lines.begin() + 10000);
    if (s.echo) {
        const char* tag =
            level == Debug::Level::Error ? "error: " : (level == Debug::Level::Warning ? "warning: " : "");
        // A string_view need not end in a null character, so the length is passed along.
        std::fprintf(stderr, "%s%.*s\n", tag, static_cast<int>(text.size()), text.data());
    }
}

}  // namespace

void Debug::Log(std::string_view text) { Append(Level::Info, text); }
void Debug::LogWarning(std::string_view text) { Append(Level::Warning, text); }
void Debug::LogError(std::string_view text) { Append(Level::Error, text); }
const std::vector<Debug::Line>& Debug::lines() { return State().lines; }
void Debug::Clear() { State().lines.clear(); }
void Debug::SetEcho(bool echo) { State().echo = echo; }

// Searches just the lines still kept; case matters, and a match may lie anywhere within a line.
bool Debug::Contains(std::string_view text) {
    for (const Line& l : State().lines)
        if (l.text.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace platform
