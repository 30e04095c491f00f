#pragma once
#include "platform/math/Vector2.h"

namespace platform {

// The screen in logical pixels: 1080 high, as wide as the window's aspect ratio allows; origin
// bottom-left, y up. One of the engine's explicit singletons; the front-end sets it.
class Screen {
public:
    static constexpr float kLogicalHeight = 1080.0f;

    static float width();
    static float height();
    static Vector2 size() { return {width(), height()}; }
    static float aspect() { return width() / height(); }

    // Sets the logical size directly (tests, the headless runner).
    static void SetSize(float width, float height);
    // Sets the size from a window of device pixels: the height becomes kLogicalHeight.
    static void SetFromDevicePixels(int deviceWidth, int deviceHeight);
    // Back to 1920 x 1080.
    static void Reset();
};

}  // namespace platform
