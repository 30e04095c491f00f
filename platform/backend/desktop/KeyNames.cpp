/*
 * Lower-cases a device key name and rewrites keypad names into the game's form.
 */
#include "platform/backend/desktop/KeyNames.h"

#include <cctype>

namespace platform {

std::string GameKeyName(std::string_view deviceName) {
    std::string name;
    for (char c : deviceName) name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    constexpr std::string_view keypad = "keypad ";
    // "Keypad 1" gives "[1]" and "Keypad Enter" gives "enter"; a bare "keypad " has nothing to
    // bracket and passes through.
    if (name.rfind(keypad, 0) == 0 && name.size() > keypad.size()) {
        std::string rest = name.substr(keypad.size());
        return rest == "enter" ? "enter" : "[" + rest + "]";
    }
    if (name == "return") return "return";
    return name;
}

}  // namespace platform
