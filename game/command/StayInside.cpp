#include "game/command/StayInside.h"

#include "game/command/CameraMinimap.h"
#include "platform/scene/Scene.h"

namespace game {

using namespace platform;

void StayInside::OnEnable() { StartCoroutine(ClampEveryFrame()); }

void StayInside::Start() {
    // A template shared by every level cannot name the scene's minimap; it uses the one there is.
    if (!MinimapCam)
        if (auto* minimap = scene()->FindObjectOfType<CameraMinimap>()) MinimapCam = minimap->transform();
}

void StayInside::Update() {
    Transform* t = transform();
    Transform* parent = t->parent();
    if (!parent) return;
    parentPos = parent->position();
    t->SetPosition(Vector3(parentPos.x, t->position().y, parentPos.z));
}

void StayInside::Clamp() {
    if (!MinimapCam) return;
    Vector3 c = MinimapCam->localPosition();
    c.y -= 0.5f;
    Transform* t = transform();
    Vector3 offset = t->position() - c;
    float distance = offset.magnitude();
    if (distance > MinimapSize) t->SetPosition(c + offset * (MinimapSize / distance));
}

Coroutine StayInside::ClampEveryFrame() {
    // The clamp waits for everything else of the frame to have moved the marker and its parent.
    for (;;) {
        co_await EndOfFrame();
        Clamp();
    }
}

void StayInside::Reflect(TypeBuilder<StayInside>& r) {
    r.Field("MinimapCam", &StayInside::MinimapCam)
        .Field("MinimapSize", &StayInside::MinimapSize)
        .Field("parentPos", &StayInside::parentPos);
}

}  // namespace game
