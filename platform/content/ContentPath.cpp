#include "platform/content/ContentPath.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>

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

std::optional<std::string> ReadTextFile(const std::string& path, std::string* problem) {
    auto fail = [&](std::string why) -> std::optional<std::string> {
        if (problem) *problem = std::move(why);
        return std::nullopt;
    };
    // Non-blocking, so that opening a named pipe returns at once instead of waiting for a writer.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return fail(errno == ENOENT || errno == ENOTDIR ? "file not found" : std::strerror(errno));
    struct stat st {};
    std::string text;
    std::string why;
    if (::fstat(fd, &st) != 0)
        why = std::strerror(errno);
    else if (!S_ISREG(st.st_mode))
        why = "not a regular file";
    else if (static_cast<unsigned long long>(st.st_size) > kMaxReadFileBytes)
        why = "larger than " + std::to_string(kMaxReadFileBytes >> 20) + " MiB";
    char buffer[65536];
    while (why.empty()) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0 && errno == EINTR) continue;
        if (n < 0)
            why = std::strerror(errno);
        else if (text.size() + static_cast<size_t>(n) > kMaxReadFileBytes)
            why = "larger than " + std::to_string(kMaxReadFileBytes >> 20) + " MiB";  // grew while read
        else
            text.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    if (!why.empty()) return fail(why);
    return text;
}

namespace {

// Nesting deeper than any hand-written content could need; a cap keeps the parser, every JSON
// path built while loading and every recursive walk over the value bounded.
std::string TooDeep(const std::string& text) {
    int depth = 0;
    bool inString = false, escaped = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            if (++depth > kMaxJsonDepth)
                return TextPosition(text, i) + ": nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return {};
}

// Builds the value as the library's own reader does, but keeps where the first error was, for
// every kind of error (syntax, a number too large for a double, ...).
struct PositionedDomParser : nlohmann::detail::json_sax_dom_parser<nlohmann::json> {
    explicit PositionedDomParser(nlohmann::json& root) : json_sax_dom_parser(root, false) {}
    bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& ex) {
        errorAt = position;
        message = ex.what();
        return json_sax_dom_parser::parse_error(position, token, ex);
    }
    std::size_t errorAt = 0;
    std::string message;
};

std::string WithoutLibraryPrefix(std::string what) {
    // "[json.exception.parse_error.101] parse error at line 3, column 19: syntax error ..."
    if (what.rfind("[json.exception.", 0) == 0)
        if (size_t at = what.find("] "); at != std::string::npos) what = what.substr(at + 2);
    if (what.rfind("parse error", 0) == 0)
        if (size_t at = what.find(": "); at != std::string::npos) what = what.substr(at + 2);
    return what;
}

}  // namespace

std::string TextPosition(const std::string& text, size_t offset) {
    offset = std::min(offset, text.size());
    size_t line = 1, lineStart = 0;
    for (size_t i = 0; i < offset; ++i)
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    return "line " + std::to_string(line) + ", column " + std::to_string(offset - lineStart + 1);
}

bool ParseJson(const std::string& text, nlohmann::json& out, std::string& error) {
    error = TooDeep(text);
    if (!error.empty()) return false;
    nlohmann::json parsed;
    PositionedDomParser sax(parsed);
    bool ok = false;
    try {
        ok = nlohmann::json::sax_parse(text, &sax, nlohmann::json::input_format_t::json, true, false);
    } catch (const nlohmann::json::exception& e) {
        sax.message = e.what();
    }
    if (!ok || sax.is_errored()) {
        // The reader stands just past the offending token; point at its last character.
        error = TextPosition(text, sax.errorAt > 0 ? sax.errorAt - 1 : 0) + ": " +
                WithoutLibraryPrefix(sax.message.empty() ? std::string("not valid JSON") : sax.message);
        return false;
    }
    out = std::move(parsed);
    return true;
}

}  // namespace platform
