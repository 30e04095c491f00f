/*
 * Answers questions about the running program from one process-wide state object that the setters
 * write and the getters read. The platform and data path are optional there: while unset, the
 * getters fall back to the compile-time target and to a path worked out from the environment.
 * Reset returns all of it to defaults.
 */
#include "platform/services/Application.h"

#include <cstdlib>
#include <optional>

namespace platform {
namespace {

struct ApplicationState {
    std::optional<RuntimePlatform> platform;
    bool developmentBuild = false;
    bool quit = false;
    std::optional<std::string> dataPath;
};

ApplicationState& AppState() {
    static ApplicationState s;
    return s;
}

}  // namespace

const char* RuntimePlatformName(RuntimePlatform p) {
    switch (p) {
        case RuntimePlatform::LinuxPlayer:
            return "LinuxPlayer";
        case RuntimePlatform::WindowsPlayer:
            return "WindowsPlayer";
        case RuntimePlatform::OSXPlayer:
            return "OSXPlayer";
        case RuntimePlatform::Android:
            return "Android";
        case RuntimePlatform::IPhonePlayer:
            return "IPhonePlayer";
        case RuntimePlatform::WebGL:
            return "WebGL";
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return "unknown";
}

RuntimePlatform Application::buildPlatform() {
#if defined(__ANDROID__)
    return RuntimePlatform::Android;
#elif defined(__EMSCRIPTEN__)
    return RuntimePlatform::WebGL;
#elif defined(_WIN32)
    return RuntimePlatform::WindowsPlayer;
#elif defined(__APPLE__)
    return RuntimePlatform::OSXPlayer;
#else
    return RuntimePlatform::LinuxPlayer;
#endif
}

RuntimePlatform Application::platform() { return AppState().platform.value_or(buildPlatform()); }
void Application::SetPlatform(RuntimePlatform p) { AppState().platform = p; }

bool Application::isDevelopmentBuild() { return AppState().developmentBuild; }
void Application::SetDevelopmentBuild(bool on) { AppState().developmentBuild = on; }

// Only raises a flag for the loop to poll; it stays up until Reset.
void Application::Quit() { AppState().quit = true; }
bool Application::quitRequested() { return AppState().quit; }

// The environment is read once, on the first call with no path set, and the result is kept. The
// returned reference points into the shared state, so Reset invalidates it.
const std::string& Application::persistentDataPath() {
    if (!AppState().dataPath)
        AppState().dataPath = DefaultPersistentDataPath(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    return *AppState().dataPath;
}

void Application::SetPersistentDataPath(std::string path) { AppState().dataPath = std::move(path); }

std::string Application::DefaultPersistentDataPath(const char* xdgDataHome, const char* home) {
    // A relative XDG_DATA_HOME is invalid and must be ignored.
    if (xdgDataHome && xdgDataHome[0] == '/') return std::string(xdgDataHome) + "/roadhold";
    // With XDG_DATA_HOME "data" and HOME "/home/u" this gives "/home/u/.local/share/roadhold".
    if (home && home[0] != '\0') return std::string(home) + "/.local/share/roadhold";
    return ".roadhold";
}

void Application::Reset() { AppState() = ApplicationState{}; }

}  // namespace platform
