#pragma once
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Content names ("enemies/tank", "sounds/shot.wav") are relative paths that stay inside the
// content folder: no absolute paths, no "..", no empty parts, no backslashes.
bool IsSafeContentPath(std::string_view relative);

// The largest file the game reads whole (content, scripts): ten times the largest content file,
// and a bound on what a link to a device or a huge file could make it hold.
constexpr size_t kMaxReadFileBytes = 32u << 20;

// Reads a whole regular file of at most kMaxReadFileBytes; nullopt if it can't be opened, is
// not a regular file (a pipe, a device) or is larger, with the reason in `problem` if given.
std::optional<std::string> ReadTextFile(const std::string& path, std::string* problem = nullptr);

// How deeply objects and arrays may nest in any JSON the game reads.
constexpr int kMaxJsonDepth = 128;

// Parses JSON text (content, saved progress, scenario scripts); on any error, false with
// "line N, column M: what is wrong". Nesting beyond kMaxJsonDepth is an error too.
bool ParseJson(const std::string& text, nlohmann::json& out, std::string& error);

// "line N, column M" of a byte offset into `text`.
std::string TextPosition(const std::string& text, size_t offset);

}  // namespace platform
