#pragma once
#include "platform/content/Reflection.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"
#include "platform/ui/RectTransform.h"

namespace game {

// An on-screen stick that appears where the finger goes down; the knob follows the finger but
// never leaves the ring.
class JoystickManager : public platform::Component {
public:
    static constexpr float kBaseRadius = 100;

    platform::Ref<platform::RectTransform> joystickIn;
    platform::Ref<platform::RectTransform> joystickOut;
    platform::Vector3 pointA;
    platform::Ref<platform::RectTransform> rect;

    void Start() override;
    void Update() override;

    // Hides the stick and parks the knob.
    void DisableIt();

    static void Reflect(platform::TypeBuilder<JoystickManager>& r);
};

}  // namespace game
