/*
 * Averages the real frame time in Update and, in development builds, draws it in LateUpdate, so
 * the text already includes the current frame.
 */
#include "game/flow/MobileUtileScript.h"

#include <cstdio>

#include "platform/content/Reflection.h"
#include "platform/math/Color.h"
#include "platform/math/Rect.h"
#include "platform/render/Screen.h"
#include "platform/runtime/Time.h"
#include "platform/services/Application.h"
#include "platform/ui/Overlay.h"

namespace game {

using namespace platform;

namespace {
constexpr float kSmoothing = 0.1f;
const Color kReadoutColour{0, 0, 0.5f, 1};
}  // namespace

// Each frame closes a tenth of the gap: from 0, steady frames of 0.020 s give 0.002, then 0.0038,
// so the readout climbs to the true value over many frames.
void MobileUtileScript::Update() { deltaTime += (Time::realDeltaTime() - deltaTime) * kSmoothing; }

void MobileUtileScript::LateUpdate() {
    if (!Application::isDevelopmentBuild()) return;
    // Two percent of the screen height in whole pixels: 1080 gives 21. It serves as both the
    // strip's height and the text size.
    int h = static_cast<int>(Screen::height()) * 2 / 100;
    Rect rect{0, Screen::height() - static_cast<float>(h), Screen::width(), static_cast<float>(h)};
    Overlay::DrawText(rect, h, kReadoutColour, ReadoutText(deltaTime));
}

std::string MobileUtileScript::ReadoutText(float frameTime) {
    float fps = frameTime > 0 ? 1.0f / frameTime : 0.0f;
    char text[64];
    std::snprintf(text, sizeof text, "%.1f ms (%.0f fps)", static_cast<double>(frameTime * 1000.0f),
                  static_cast<double>(fps));
    return text;
}

void MobileUtileScript::Reflect(TypeBuilder<MobileUtileScript>& r) {
    r.Field("deltaTime", &MobileUtileScript::deltaTime);
}

}  // namespace game
