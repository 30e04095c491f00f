/*
 * Turns SDL events into calls on DeviceInput and Input, and into window requests for the caller.
 * Pump empties SDL's queue and gives each event to Handle, which feeds the input state, names a
 * request, or both. Mouse positions are passed on in window coordinates and finger positions as
 * SDL's fractions of the window. Both go out unconverted, so SetMapping has to be called before
 * events are handled and again when the window changes size.
 */
#include "platform/backend/sdl/SdlInput.h"

#include <SDL2/SDL.h>

#include "platform/input/Input.h"

namespace platform {
namespace {

DeviceInput::MouseButtonId ButtonOf(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return DeviceInput::MouseButtonId::Left;
        case SDL_BUTTON_MIDDLE:
            return DeviceInput::MouseButtonId::Middle;
        case SDL_BUTTON_RIGHT:
            return DeviceInput::MouseButtonId::Right;
        default:
            return DeviceInput::MouseButtonId::Other;
    }
}

}  // namespace

WindowRequest SdlInput::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            return WindowRequest::Quit;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) return WindowRequest::Resized;
            // Releases made while another window has the focus may not arrive here, so whatever is
            // held is let go now.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) device_.ReleaseAll();
            return WindowRequest::None;
        case SDL_MOUSEMOTION:
            // SDL also makes mouse events out of touches. The last argument marks those, so
            // DeviceInput can tell them from a real mouse.
            device_.MouseMove(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y),
                              e.motion.which == SDL_TOUCH_MOUSEID);
            return WindowRequest::None;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            device_.MouseButton(ButtonOf(e.button.button), e.type == SDL_MOUSEBUTTONDOWN,
                                static_cast<float>(e.button.x), static_cast<float>(e.button.y),
                                e.button.which == SDL_TOUCH_MOUSEID);
            return WindowRequest::None;
        case SDL_MOUSEWHEEL:
            // A flipped wheel reports its sign reversed; negating it gives one direction for both
            // settings, so a flipped -1 scrolls as 1.
            Input::MouseScroll(
                static_cast<float>(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y));
            return WindowRequest::None;
        case SDL_FINGERDOWN:
            device_.FingerDown(e.tfinger.fingerId, e.tfinger.x, e.tfinger.y);
            return WindowRequest::None;
        case SDL_FINGERMOTION:
            device_.FingerMove(e.tfinger.fingerId, e.tfinger.x, e.tfinger.y);
            return WindowRequest::None;
        case SDL_FINGERUP:
            device_.FingerUp(e.tfinger.fingerId, e.tfinger.x, e.tfinger.y);
            return WindowRequest::None;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // The one case where DeviceInput itself decides whether the event is a window request.
            return device_.Key(SDL_GetKeyName(e.key.keysym.sym), e.type == SDL_KEYDOWN, e.key.repeat != 0);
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

}  // namespace platform
