/*
 * Moves a camera towards a point above its target and fits its viewport to a widget on screen.
 * Update limits the goal to the area before easing towards it, while LateUpdate handles the
 * viewport separately, so either works without the other's reference.
 */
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
    Vector3 goal = KeptInArea({target->position().x, own.y, target->position().z});
    // The clamp prevents overshoot on long frames: 0.02 s covers a fifth of the gap, 0.1 s or more
    // all of it.
    float t = std::clamp(Time::deltaTime() * 10, 0.0f, 1.0f);
    transform()->SetPosition(own + (goal - own) * t);
}

Vector3 CameraMinimap::KeptInArea(Vector3 centre) const {
    auto* camera = GetComponent<Camera>();
    if (area.width <= 0 || area.height <= 0 || !camera || !camera->orthographic) return centre;
    float halfZ = camera->orthographicSize;
    float halfX = halfZ * camera->aspect();
    // An area narrower than the view keeps the map on its middle.
    auto keep = [](float v, float low, float high) {
        return low <= high ? std::clamp(v, low, high) : (low + high) / 2;
    };
    // The area's y stands for world z. With x -100, width 200 and halfX 30, the centre stays
    // within -70 to 70.
    centre.x = keep(centre.x, area.x + halfX, area.xMax() - halfX);
    centre.z = keep(centre.z, area.y + halfZ, area.yMax() - halfZ);
    return centre;
}

void CameraMinimap::FollowScreenPlace() {
    auto* camera = GetComponent<Camera>();
    if (!screenPlace || !camera || Screen::width() <= 0) return;
    Rect r = screenPlace->screenRect();
    // The viewport takes fractions of the screen: 200 of 1000 pixels becomes 0.2.
    camera->rect = {r.x / Screen::width(), r.y / Screen::height(), r.width / Screen::width(),
                    r.height / Screen::height()};
}

void CameraMinimap::Reflect(TypeBuilder<CameraMinimap>& r) {
    r.Field("target", &CameraMinimap::target)
        .Field("screenPlace", &CameraMinimap::screenPlace)
        .Field("area", &CameraMinimap::area);
}

}  // namespace game
