#pragma once
#include <sys/types.h>

#include <string>

namespace platform {

// A display for programs that open a window without a screen (tests, benchmarks): the one in
// $DISPLAY when ROADHOLD_USE_DISPLAY is set, otherwise a private Xvfb started for this process
// on a display number Xvfb picks, so programs running side by side never share or stop each
// other's server. The server stops with this object.
class VirtualDisplay {
public:
    VirtualDisplay() = default;
    ~VirtualDisplay() { Stop(); }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // True when $DISPLAY names a display afterwards (started once, on the first call); `why`
    // says why not.
    bool Ensure(std::string& why);
    void Stop();

private:
    pid_t pid_ = 0;
};

}  // namespace platform
