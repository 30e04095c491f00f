#pragma once
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"

namespace platform {

// How a window maps to the logical screen: 1080 pixels high, as wide as the window's aspect,
// origin bottom-left, y up. Window points (SDL's mouse positions, top-left origin) and drawable
// pixels (what GL draws, larger on high-DPI screens) both map to it.
struct ScreenMapping {
    int windowWidth = 1, windowHeight = 1;      // points
    int drawableWidth = 1, drawableHeight = 1;  // device pixels
    float logicalWidth = 1920.0f, logicalHeight = 1080.0f;

    static ScreenMapping For(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);

    // A window point (top-left origin) in logical pixels.
    Vector2 WindowToLogical(float x, float y) const;
    // A touch position, as fractions of the window from its top-left corner.
    Vector2 NormalizedToLogical(float x, float y) const;
    // A logical rectangle in drawable pixels (bottom-left origin, as glViewport wants it).
    Rect LogicalToDrawable(const Rect& logical) const;
    // Drawable pixels per logical pixel.
    float drawableScale() const { return static_cast<float>(drawableHeight) / logicalHeight; }
};

}  // namespace platform
