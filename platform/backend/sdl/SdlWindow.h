#pragma once
#include <string>

#include "platform/backend/desktop/ScreenMapping.h"

struct SDL_Window;

namespace platform {

// The game's window with an OpenGL ES 3.0 context current on the calling thread.
class SdlWindow {
public:
    struct Settings {
        int width = 1280, height = 720;
        bool hidden = false;  // screenshots and tests draw without showing anything
        bool vsync = true;
        std::string title = "Roadhold";
    };

    SdlWindow() = default;
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Opens the window; false with `error` set when SDL or the GL context refuse.
    bool Open(const Settings& settings, std::string& error);
    void Close();
    bool isOpen() const { return window_ != nullptr; }

    void ToggleFullscreen();
    bool fullscreen() const { return fullscreen_; }
    // Minimised windows present without waiting for the display.
    bool minimised() const;
    // Turns vsync on or off; false when the driver keeps its own setting.
    bool SetVsync(bool on);
    bool vsync() const { return vsync_; }
    // The display's refresh rate in Hz (60 when unknown).
    int refreshRate() const;

    // Current sizes; call after a resize event.
    ScreenMapping mapping() const;
    void Present();

private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool fullscreen_ = false;
    bool vsync_ = false;
};

}  // namespace platform
