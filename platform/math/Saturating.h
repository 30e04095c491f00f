#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace platform {

// Whole-number arithmetic on stored values (money, levels, cycle counts) stops at the 32-bit
// limits instead of wrapping: a wrapped sum would turn a rich player's money into a debt.
inline std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b) {
    std::int64_t sum = static_cast<std::int64_t>(a) + b;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

inline std::int32_t SaturatingSubtract(std::int32_t a, std::int32_t b) {
    std::int64_t difference = static_cast<std::int64_t>(a) - b;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(difference, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// A number from a script or an expression as a whole number: out-of-range values stop at the
// limits and NaN reads as 0, where a plain cast would be undefined.
inline std::int32_t SaturatingInt(double v) {
    if (std::isnan(v)) return 0;
    if (v <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    if (v >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(v);
}

// The same for float game values: a finite double beyond float's range becomes the largest float.
inline float SaturatingFloat(double v) {
    if (!std::isfinite(v)) return static_cast<float>(v);
    return static_cast<float>(std::clamp(v, -static_cast<double>(std::numeric_limits<float>::max()),
                                         static_cast<double>(std::numeric_limits<float>::max())));
}

}  // namespace platform
