#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace platform {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

// One piece of input as it was fed, for a recorder of the player's session.
struct InputFeed {
    enum class Kind { MouseMove, MouseButton, TouchDown, TouchMove, TouchUp, Key } kind;
    int id = 0;  // mouse button or finger
    Vector2 position;
    bool down = false;
    std::string key;
};

// What a device (SDL, a script, a test) reports between frames, in logical screen pixels.
class InputSource {
public:
    virtual ~InputSource() = default;
};

// The player's input for this frame; one of the engine's explicit singletons.
// Positions are logical screen pixels (1080 high), origin bottom-left.
class Input {
public:
    static int touchCount();
    // Touches in the order their fingers went down; out of range gives fingerId -1, Canceled.
    static Touch GetTouch(int i);
    static Vector3 mousePosition();
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static bool GetKey(std::string_view key);
    static bool GetKeyDown(std::string_view key);
    static bool GetKeyUp(std::string_view key);
    // Wheel notches turned this frame, away from the player positive.
    static float mouseScrollDelta();

    // The primary pointer: touch 0, or without touches the left mouse button.
    static bool PointerDown();
    static bool PointerHeld();
    static bool PointerUp();
    static Vector2 PointerPosition();

    // ---- feeding input: devices and scripts call these between frames ----
    static void MouseMove(Vector2 p);
    static void MouseButton(int button, bool down);
    static void TouchDown(int id, Vector2 p);
    static void TouchMove(int id, Vector2 p);
    static void TouchUp(int id);
    static void KeyDown(std::string key);
    static void KeyUp(std::string key);
    static void MouseScroll(float notches);
    // Frame step 1: turns what was fed since the last frame into this frame's edges.
    // A button, key or finger changes at most once per frame; from the first event that would be
    // a second change, the fed events wait for the next frame, so a quick click is never lost.
    static void BeginFrame();
    // Forgets all input; a feed watcher stays.
    static void Reset();
    // Sees every piece of input as it is fed, whichever device fed it; null stops watching.
    static void WatchFeed(std::function<void(const InputFeed&)> watcher);
};

}  // namespace platform
