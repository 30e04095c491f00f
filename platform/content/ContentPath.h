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

// Parses a content file's text; on a syntax error, false with "line N: what is wrong".
bool ParseJson(const std::string& text, nlohmann::json& out, std::string& error);

}  // namespace platform
