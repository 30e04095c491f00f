#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Content names ("enemies/tank", "sounds/shot.wav") are relative paths that stay inside the
// content folder: no absolute paths, no "..", no empty parts, no backslashes.
bool IsSafeContentPath(std::string_view relative);

// Reads a whole file; nullopt if it can't be opened.
std::optional<std::string> ReadTextFile(const std::string& path);

}  // namespace platform
