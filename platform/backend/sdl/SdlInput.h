#pragma once
#include <vector>

#include "platform/backend/desktop/ScreenMapping.h"

union SDL_Event;

namespace platform {

// What the desktop loop must do about an event besides feeding the game.
enum class WindowRequest { None, Quit, ToggleFullscreen, Resized };

// Turns SDL events into the engine's Input feed, in logical screen pixels. A touch screen
// feeds touches only: SDL's copies of touches as mouse events are dropped.
class SdlInput {
public:
    void SetMapping(const ScreenMapping& m) { mapping_ = m; }
    WindowRequest Handle(const SDL_Event& e);
    // Handles every waiting event; returns the window requests among them, in order.
    std::vector<WindowRequest> Pump();
    // Lets go of every held key and button, so nothing stays pressed after focus is lost.
    void ReleaseAll();

private:
    ScreenMapping mapping_;
};

}  // namespace platform
