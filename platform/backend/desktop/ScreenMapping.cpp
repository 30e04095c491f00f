/*
 * Builds the window-to-logical mapping from the window and drawable sizes, and converts points and
 * rectangles with it. Window points are first reduced to fractions, so mouse and touch share one
 * conversion.
 */
#include "platform/backend/desktop/ScreenMapping.h"

#include <algorithm>

#include "platform/render/Screen.h"

namespace platform {

ScreenMapping ScreenMapping::For(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight) {
    ScreenMapping m;
    // A minimised window reports zero; one pixel keeps every division defined.
    m.windowWidth = std::max(windowWidth, 1);
    m.windowHeight = std::max(windowHeight, 1);
    m.drawableWidth = std::max(drawableWidth, 1);
    m.drawableHeight = std::max(drawableHeight, 1);
    m.logicalHeight = Screen::kLogicalHeight;
    // With a logical height of 1080, a 1280 by 720 drawable gives a width of 1920. Using the
    // drawable's own aspect keeps both scales in LogicalToDrawable equal.
    m.logicalWidth = m.logicalHeight * static_cast<float>(m.drawableWidth) / static_cast<float>(m.drawableHeight);
    return m;
}

Vector2 ScreenMapping::WindowToLogical(float x, float y) const {
    return NormalizedToLogical(x / static_cast<float>(windowWidth), y / static_cast<float>(windowHeight));
}

Vector2 ScreenMapping::NormalizedToLogical(float x, float y) const {
    // Flips y: the window's top edge, 0, becomes logicalHeight.
    return {x * logicalWidth, (1.0f - y) * logicalHeight};
}

Rect ScreenMapping::LogicalToDrawable(const Rect& logical) const {
    float sx = static_cast<float>(drawableWidth) / logicalWidth;
    float sy = static_cast<float>(drawableHeight) / logicalHeight;
    return {logical.x * sx, logical.y * sy, logical.width * sx, logical.height * sy};
}

}  // namespace platform
