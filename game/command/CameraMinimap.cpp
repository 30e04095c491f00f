/*
 * Eases the camera towards the target's x and z each frame while its own y stays fixed.
 */
#include "game/command/CameraMinimap.h"

#include <algorithm>

#include "platform/content/Reflection.h"
#include "platform/runtime/Time.h"

namespace game {

using namespace platform;

void CameraMinimap::Update() {
    if (!target) return;
    Vector3 own = transform()->position();
    Vector3 goal(target->position().x, own.y, target->position().z);
    // A 0.02 s frame closes a fifth of the gap; from 0.1 s on it closes all.
    float t = std::clamp(Time::deltaTime() * 10, 0.0f, 1.0f);
    transform()->SetPosition(own + (goal - own) * t);
}

void CameraMinimap::Reflect(TypeBuilder<CameraMinimap>& r) { r.Field("target", &CameraMinimap::target); }

}  // namespace game
