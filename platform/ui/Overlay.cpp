#include "platform/ui/Overlay.h"

#include "platform/runtime/Time.h"

namespace platform {
namespace {

struct State {
    int frame = -1;
    std::vector<OverlayText> texts;
};

// Dropping last frame's requests on first touch in a new frame clears the overlay at the
// start of every frame without a hook in the frame loop.
State& Current() {
    static State s;
    if (s.frame != Time::frameCount()) {
        s.frame = Time::frameCount();
        s.texts.clear();
    }
    return s;
}

}  // namespace

void Overlay::DrawText(const Rect& rect, int fontSize, const Color& color, std::string text) {
    Current().texts.push_back({rect, fontSize, color, std::move(text)});
}

const std::vector<OverlayText>& Overlay::texts() { return Current().texts; }

void Overlay::Clear() { Current().texts.clear(); }

}  // namespace platform
