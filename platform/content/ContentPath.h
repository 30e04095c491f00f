#pragma once
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Content names ("enemies/tank", "sounds/shot.wav") are relative paths that stay inside the
// content folder: no absolute paths, no "..", no empty parts, no backslashes.
bool IsSafeContentPath(std::string_view relative);

// Reads a whole file; nullopt if it can't be opened.
std::optional<std::string> ReadTextFile(const std::string& path);

// How deeply objects and arrays may nest in any JSON the game reads.
constexpr int kMaxJsonDepth = 128;

// Parses JSON text (content, saved progress, scenario scripts); on any error, false with
// "line N, column M: what is wrong". Nesting beyond kMaxJsonDepth is an error too.
bool ParseJson(const std::string& text, nlohmann::json& out, std::string& error);

// "line N, column M" of a byte offset into `text`.
std::string TextPosition(const std::string& text, size_t offset);

}  // namespace platform
