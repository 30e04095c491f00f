#pragma once
#include <string>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Rect.h"

namespace platform {

// One text the overlay draws this frame, in a rectangle of screen pixels like every other
// screen coordinate (origin bottom-left, y up): a line at the top of the screen has
// y = Screen::height() - its height.
struct OverlayText {
    Rect rect;
    int fontSize = 14;
    Color color = Color::white();
    std::string text;
};

// The immediate overlay: texts requested during a frame, drawn over everything after the
// frame's render. Requests belong to the frame they were made in; the next frame starts empty.
// One of the engine's explicit singletons.
class Overlay {
public:
    static void DrawText(const Rect& rect, int fontSize, const Color& color, std::string text);
    // This frame's requests, in order.
    static const std::vector<OverlayText>& texts();
    static void Clear();
};

}  // namespace platform
