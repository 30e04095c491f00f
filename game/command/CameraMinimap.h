#pragma once
#include "platform/math/Rect.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"
#include "platform/ui/RectTransform.h"

namespace game {

// The overhead minimap camera: keeps its height and glides above its target. With a screen
// place it draws into that widget's rectangle, so the map keeps its shape and its corner beside
// the HUD on every screen shape. With an area (the field's x and z extent) the map never shows
// past the field's edge: its centre stops where its view meets the area's border.
class CameraMinimap : public platform::Component {
public:
    platform::Ref<platform::Transform> target;
    platform::Ref<platform::RectTransform> screenPlace;
    platform::Rect area;

    void Update() override;
    void LateUpdate() override { FollowScreenPlace(); }
    void FollowScreenPlace();
    platform::Vector3 KeptInArea(platform::Vector3 centre) const;

    static void Reflect(platform::TypeBuilder<CameraMinimap>& r);
};

}  // namespace game
