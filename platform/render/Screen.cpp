#include "platform/render/Screen.h"

namespace platform {
namespace {

Vector2& TheSize() {
    static Vector2 size{1920.0f, Screen::kLogicalHeight};
    return size;
}

}  // namespace

float Screen::width() { return TheSize().x; }
float Screen::height() { return TheSize().y; }

void Screen::SetSize(float width, float height) {
    // A minimised window reports zero; keep a usable size so nothing divides by it.
    TheSize() = {width > 1.0f ? width : 1.0f, height > 1.0f ? height : 1.0f};
}

void Screen::SetFromDevicePixels(int deviceWidth, int deviceHeight) {
    if (deviceWidth <= 0 || deviceHeight <= 0) return;
    SetSize(kLogicalHeight * static_cast<float>(deviceWidth) / static_cast<float>(deviceHeight), kLogicalHeight);
}

void Screen::Reset() { TheSize() = {1920.0f, kLogicalHeight}; }

}  // namespace platform
