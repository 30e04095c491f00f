#pragma once
#include <functional>

namespace platform {

class Scene;

// One frame of the game, as a step the platform calls (desktop loop, headless loop, browser).
//  1 input and UI events, 2 time, 3 physics steps (Start, FixedUpdate, simulate, reports),
//  4 Start and Update, 5 scheduled steps and timed sequences, 6 LateUpdate,
//  7 render and overlay (the front-end's hook), 8 end of frame (waits, destruction, scene load).
class Engine {
public:
    // Runs one frame of `unscaledFrameTime` seconds on the active scene. `realFrameTime` is the
    // wall-clock time the previous frame took, when the platform measures it (a scripted or
    // recorded run steps a fixed time however long its frames take); without it, the step.
    static void Frame(float unscaledFrameTime, float realFrameTime = -1);
    // Called in step 7 by a front-end that draws.
    static void SetRenderHook(std::function<void()> hook);
    // Called at the start of step 8's scene switch; the scene manager installs it.
    static void SetEndOfFrameHook(std::function<void()> hook);
    // Called in step 1 before UI events; the input source installs it.
    static void SetInputHook(std::function<void()> hook);
};

}  // namespace platform
