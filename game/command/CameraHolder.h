#pragma once
#include "platform/physics/Collider.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace game {

class CamCam;

// The camera rig: a wall it meets pins one pan bound at the pan target of that moment.
class CameraHolder : public platform::Component {
public:
    platform::Ref<CamCam> camCam;

    void OnTriggerEnter(platform::Collider& other) override;

    static void Reflect(platform::TypeBuilder<CameraHolder>& r);
};

}  // namespace game
