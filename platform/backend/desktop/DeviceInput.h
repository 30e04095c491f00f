#pragma once
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "platform/backend/desktop/ScreenMapping.h"

namespace platform {

// What the desktop loop must do about an event besides feeding the game.
enum class WindowRequest { None, Quit, ToggleFullscreen, Resized };

// The device's reports as the engine's Input feed, in logical screen pixels. A touch screen
// feeds touches only: the device's mouse copies of touches are dropped, so a tap is never also
// a click.
class DeviceInput {
public:
    enum class MouseButtonId { Left, Middle, Right, Other };

    void SetMapping(const ScreenMapping& m) { mapping_ = m; }
    const ScreenMapping& mapping() const { return mapping_; }

    // Window points, top-left origin.
    void MouseMove(float x, float y, bool fromTouch);
    void MouseButton(MouseButtonId button, bool down, float x, float y, bool fromTouch);
    // Positions as fractions of the window from its top-left corner.
    void FingerDown(int64_t finger, float x, float y);
    void FingerMove(int64_t finger, float x, float y);
    void FingerUp(int64_t finger, float x, float y);
    // F11 toggles fullscreen instead of reaching the game; repeats are not new presses.
    WindowRequest Key(std::string_view deviceName, bool down, bool repeat);
    // Lets go of every held key and button (focus lost), so nothing stays pressed.
    void ReleaseAll();

private:
    static int FingerId(int64_t finger) { return static_cast<int>(finger & 0x7fffffff); }

    ScreenMapping mapping_;
    std::set<std::string> heldKeys_;
    bool heldButtons_[3] = {false, false, false};
};

}  // namespace platform
