#include "game/flow/OptionalRefs.h"

#include <cstdio>
#include <cstdlib>

namespace game {

// The fewest decimals that read back as the same float (not every standard library has
// std::to_chars for floats).
std::string ShortestDecimal(float value) {
    char buffer[64];
    for (int decimals = 0; decimals <= 9; ++decimals) {
        std::snprintf(buffer, sizeof buffer, "%.*f", decimals, static_cast<double>(value));
        if (std::strtof(buffer, nullptr) == value) break;
    }
    return buffer;
}

}  // namespace game
