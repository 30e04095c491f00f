#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The debug log: kept in memory so tests and scripts can read it, echoed to stderr if asked.
class Debug {
public:
    enum class Level { Info, Warning, Error };
    struct Line {
        Level level;
        std::string text;
        int frame;
    };
    static void Log(std::string_view text);
    static void LogWarning(std::string_view text);
    static void LogError(std::string_view text);
    static const std::vector<Line>& lines();
    static bool Contains(std::string_view text);
    static void Clear();
    static void SetEcho(bool echo);
};

}  // namespace platform
