#pragma once
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/Reflection.h"

namespace platform {

// A set of layers, one bit per layer number. In content a mask is a number or a list of layer names.
struct LayerMask {
    int value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(int v) : value(v) {}
    constexpr operator int() const { return value; }

    // The layer's number, or -1 for a name the project does not define.
    static int NameToLayer(std::string_view name);
    static std::string LayerToName(int layer);
    // The mask of the named layers; unknown names add nothing.
    static int GetMask(std::initializer_list<std::string_view> names);
    static int GetMask(const std::vector<std::string>& names);
};

template <>
struct ValueTypeOf<LayerMask> {
    static const ValueType* Get();
};

}  // namespace platform
