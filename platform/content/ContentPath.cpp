#include "platform/content/ContentPath.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace platform {

bool IsSafeContentPath(std::string_view p) {
    if (p.empty() || p.front() == '/' || p.find('\\') != std::string_view::npos ||
        p.find('\0') != std::string_view::npos)
        return false;
    size_t start = 0;
    while (start <= p.size()) {
        size_t end = p.find('/', start);
        std::string_view part = p.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return true;
}

std::optional<std::string> ReadTextFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool ParseJson(const std::string& text, nlohmann::json& out, std::string& error) {
    try {
        out = nlohmann::json::parse(text);
        return true;
    } catch (const nlohmann::json::parse_error& e) {
        size_t end = std::min(e.byte, text.size());
        size_t line = 1 + static_cast<size_t>(std::count(text.begin(), text.begin() + static_cast<long>(end), '\n'));
        // "[json.exception.parse_error.101] parse error at line 3, column 19: syntax error ..."
        std::string what = e.what();
        if (size_t at = what.find("] "); at != std::string::npos) what = what.substr(at + 2);
        const std::string prefix = "parse error at ";
        if (what.rfind(prefix + "line ", 0) == 0)
            error = what.substr(prefix.size());
        else
            error = "line " + std::to_string(line) + ": " + what;
        return false;
    }
}

}  // namespace platform
