#pragma once
#include <string>

namespace platform {

enum class RuntimePlatform { LinuxPlayer, WindowsPlayer, OSXPlayer, Android, IPhonePlayer, WebGL };

const char* RuntimePlatformName(RuntimePlatform p);

// Facts about the running program and requests to it; one of the engine's explicit singletons.
class Application {
public:
    // The platform this build runs on, unless a test has overridden it.
    static RuntimePlatform platform();
    static void SetPlatform(RuntimePlatform p);
    static RuntimePlatform buildPlatform();

    // Development mode (a command-line flag): the game then runs at 300 fps.
    static bool isDevelopmentBuild();
    static void SetDevelopmentBuild(bool on);

    // Asks the front-end's loop to end after the current frame.
    static void Quit();
    static bool quitRequested();

    // The folder for saved progress and local logs; created on first write.
    static const std::string& persistentDataPath();
    static void SetPersistentDataPath(std::string path);
    // $XDG_DATA_HOME/roadhold (when absolute), else $HOME/.local/share/roadhold, else ./.roadhold.
    static std::string DefaultPersistentDataPath(const char* xdgDataHome, const char* home);

    static void Reset();
};

}  // namespace platform
