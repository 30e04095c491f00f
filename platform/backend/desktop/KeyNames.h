#pragma once
#include <string>
#include <string_view>

namespace platform {

// The game's name for a key from the device's name for it: lower case ("a", "1", "space",
// "escape", "left shift", "up", "f11"), keypad keys in brackets ("[1]", "[+]").
std::string GameKeyName(std::string_view deviceName);

}  // namespace platform
