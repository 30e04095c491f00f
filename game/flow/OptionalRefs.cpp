#include "game/flow/OptionalRefs.h"

#include <charconv>

namespace game {

std::string ShortestDecimal(float value) {
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return std::string(buffer, result.ptr);
}

}  // namespace game
