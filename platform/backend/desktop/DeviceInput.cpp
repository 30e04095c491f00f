/*
 * Feeds the device's mouse, touch and key reports to the engine's static Input, turning positions
 * into logical pixels with the mapping last given to SetMapping. Buttons and keys that go down are
 * also recorded here, so that ReleaseAll can later send a release for each one still held.
 */
#include "platform/backend/desktop/DeviceInput.h"

#include "platform/backend/desktop/KeyNames.h"
#include "platform/input/Input.h"

namespace platform {
namespace {

// The game's buttons: 0 left, 1 right, 2 middle.
int GameButton(DeviceInput::MouseButtonId b) {
    switch (b) {
        case DeviceInput::MouseButtonId::Left:
            return 0;
        case DeviceInput::MouseButtonId::Right:
            return 1;
        case DeviceInput::MouseButtonId::Middle:
            return 2;
        // Other buttons become -1, which MouseButton drops before it can index the three-entry
        // heldButtons_.
        default:
            return -1;
    }
}

}  // namespace

void DeviceInput::MouseMove(float x, float y, bool fromTouch) {
    if (!fromTouch) Input::MouseMove(mapping_.WindowToLogical(x, y));
}

void DeviceInput::MouseButton(MouseButtonId button, bool down, float x, float y, bool fromTouch) {
    int b = GameButton(button);
    if (fromTouch || b < 0) return;
    // The pointer moves first, so the press or release is reported where it happened.
    Input::MouseMove(mapping_.WindowToLogical(x, y));
    Input::MouseButton(b, down);
    heldButtons_[b] = down;
}

void DeviceInput::FingerDown(int64_t finger, float x, float y) {
    Input::TouchDown(FingerId(finger), mapping_.NormalizedToLogical(x, y));
}

void DeviceInput::FingerMove(int64_t finger, float x, float y) {
    Input::TouchMove(FingerId(finger), mapping_.NormalizedToLogical(x, y));
}

void DeviceInput::FingerUp(int64_t finger, float x, float y) {
    // TouchUp takes no position, so the lifting point goes in as a last move.
    Input::TouchMove(FingerId(finger), mapping_.NormalizedToLogical(x, y));
    Input::TouchUp(FingerId(finger));
}

WindowRequest DeviceInput::Key(std::string_view deviceName, bool down, bool repeat) {
    std::string name = GameKeyName(deviceName);
    // Caught ahead of Input and heldKeys_: the first press toggles, while repeats and the release
    // do nothing.
    if (name == "f11") return down && !repeat ? WindowRequest::ToggleFullscreen : WindowRequest::None;
    if (name.empty() || (down && repeat)) return WindowRequest::None;
    if (down) {
        Input::KeyDown(name);
        heldKeys_.insert(name);
    } else {
        Input::KeyUp(name);
        heldKeys_.erase(name);
    }
    return WindowRequest::None;
}

void DeviceInput::ReleaseAll() {
    for (int b = 0; b < 3; ++b)
        if (heldButtons_[b]) Input::MouseButton(b, false);
    for (const std::string& key : heldKeys_) Input::KeyUp(key);
    heldKeys_.clear();
    for (bool& held : heldButtons_) held = false;
}

}  // namespace platform
