#pragma once
#include "platform/content/Reflection.h"

namespace platform {

// Force and Acceleration act over the next step; Impulse and VelocityChange at once.
// Acceleration and VelocityChange ignore the mass.
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

template <>
struct EnumNames<ForceMode> {
    static std::vector<std::pair<std::string, int>> Get() {
        return {{"Force", 0}, {"Acceleration", 1}, {"Impulse", 2}, {"VelocityChange", 3}};
    }
};

}  // namespace platform
