#pragma once
#include "platform/content/Reflection.h"
#include "platform/math/Vector3.h"
#include "platform/runtime/Coroutine.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"

namespace game {

// A minimap marker: follows its parent over the ground at its own height, and once the frame's
// movement is done, is held on the rim of the minimap's circle when the parent is off the map.
class StayInside : public platform::Component {
public:
    platform::Ref<platform::Transform> MinimapCam;
    float MinimapSize = 0;
    platform::Vector3 parentPos;

    void OnEnable() override;
    void Start() override;
    void Update() override;

    // Pulls the marker back onto the circle's rim when it lies outside.
    void Clamp();

    static void Reflect(platform::TypeBuilder<StayInside>& r);

private:
    platform::Coroutine ClampEveryFrame();
};

}  // namespace game
