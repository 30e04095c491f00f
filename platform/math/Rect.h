/*
 * Holds a rectangle as a corner and a size, and derives the far edges and the center on demand.
 */
#pragma once
#include "platform/math/Vector2.h"

namespace platform {

// Axis-aligned rectangle; (x, y) is its lower-left corner.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
    constexpr bool operator==(const Rect&) const = default;
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vector2 center() const { return {x + width / 2, y + height / 2}; }
    // The left and lower edges count as inside and the far edges do not, so adjoining rectangles
    // do not both claim a point on their shared edge.
    constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
};

}  // namespace platform
