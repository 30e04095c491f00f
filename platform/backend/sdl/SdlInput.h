#pragma once
#include <vector>

#include "platform/backend/desktop/DeviceInput.h"

union SDL_Event;

namespace platform {

// Reads SDL's events into the game's input (through DeviceInput) and the loop's window requests.
class SdlInput {
public:
    void SetMapping(const ScreenMapping& m) { device_.SetMapping(m); }
    WindowRequest Handle(const SDL_Event& e);
    // Handles every waiting event; returns the window requests among them, in order.
    std::vector<WindowRequest> Pump();

private:
    DeviceInput device_;
};

}  // namespace platform
