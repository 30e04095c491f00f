#include "platform/backend/sdl/SdlInput.h"

#include <SDL2/SDL.h>

#include <set>
#include <string>

#include "platform/backend/desktop/KeyNames.h"
#include "platform/input/Input.h"

namespace platform {
namespace {

// SDL's buttons 1, 2, 3 are left, middle, right; the game's are 0 left, 1 right, 2 middle.
int GameButton(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

// SDL finger ids are 64-bit; the game's are small ints, unique while the finger is down.
int FingerId(SDL_FingerID id) { return static_cast<int>(id & 0x7fffffff); }

}  // namespace

WindowRequest SdlInput::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            return WindowRequest::Quit;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) return WindowRequest::Resized;
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ReleaseAll();
            return WindowRequest::None;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID)
                Input::MouseMove(
                    mapping_.WindowToLogical(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            return WindowRequest::None;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            int button = GameButton(e.button.button);
            if (e.button.which == SDL_TOUCH_MOUSEID || button < 0) return WindowRequest::None;
            Input::MouseMove(mapping_.WindowToLogical(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            Input::MouseButton(button, e.type == SDL_MOUSEBUTTONDOWN);
            return WindowRequest::None;
        }
        case SDL_FINGERDOWN:
            Input::TouchDown(FingerId(e.tfinger.fingerId), mapping_.NormalizedToLogical(e.tfinger.x, e.tfinger.y));
            return WindowRequest::None;
        case SDL_FINGERMOTION:
            Input::TouchMove(FingerId(e.tfinger.fingerId), mapping_.NormalizedToLogical(e.tfinger.x, e.tfinger.y));
            return WindowRequest::None;
        case SDL_FINGERUP:
            Input::TouchMove(FingerId(e.tfinger.fingerId), mapping_.NormalizedToLogical(e.tfinger.x, e.tfinger.y));
            Input::TouchUp(FingerId(e.tfinger.fingerId));
            return WindowRequest::None;
        case SDL_KEYDOWN:
            if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) return WindowRequest::ToggleFullscreen;
            if (!e.key.repeat) Input::KeyDown(GameKeyName(SDL_GetKeyName(e.key.keysym.sym)));
            return WindowRequest::None;
        case SDL_KEYUP:
            Input::KeyUp(GameKeyName(SDL_GetKeyName(e.key.keysym.sym)));
            return WindowRequest::None;
        default:
            return WindowRequest::None;
    }
}

std::vector<WindowRequest> SdlInput::Pump() {
    std::vector<WindowRequest> requests;
    SDL_Event e;
    while (SDL_PollEvent(&e))
        if (WindowRequest r = Handle(e); r != WindowRequest::None) requests.push_back(r);
    return requests;
}

void SdlInput::ReleaseAll() {
    for (int b = 0; b < 3; ++b)
        if (Input::GetMouseButton(b)) Input::MouseButton(b, false);
    // Keys still down in the game's view are released by name; SDL has already forgotten them.
    for (int sc = 0; sc < SDL_NUM_SCANCODES; ++sc) {
        std::string name = GameKeyName(SDL_GetKeyName(SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(sc))));
        if (!name.empty() && Input::GetKey(name)) Input::KeyUp(name);
    }
}

}  // namespace platform
