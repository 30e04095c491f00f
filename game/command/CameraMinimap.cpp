#include "game/command/CameraMinimap.h"

#include <algorithm>

#include "platform/content/Reflection.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/runtime/Time.h"
#include "platform/scene/GameObject.h"

namespace game {

using namespace platform;

void CameraMinimap::Update() {
    if (!target) return;
    Vector3 own = transform()->position();
    Vector3 goal(target->position().x, own.y, target->position().z);
    float t = std::clamp(Time::deltaTime() * 10, 0.0f, 1.0f);
    transform()->SetPosition(own + (goal - own) * t);
}

void CameraMinimap::FollowScreenPlace() {
    auto* camera = GetComponent<Camera>();
    if (!screenPlace || !camera || Screen::width() <= 0) return;
    Rect r = screenPlace->screenRect();
    camera->rect = {r.x / Screen::width(), r.y / Screen::height(), r.width / Screen::width(),
                    r.height / Screen::height()};
}

void CameraMinimap::Reflect(TypeBuilder<CameraMinimap>& r) {
    r.Field("target", &CameraMinimap::target).Field("screenPlace", &CameraMinimap::screenPlace);
}

}  // namespace game
