#pragma once
#include "platform/content/Reflection.h"
#include "platform/render/Camera.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace game {

// Keeps a billboard (a health bar, a marker) turned towards the camera that looks at it.
class LookAtCamera : public platform::Component {
public:
    platform::Ref<platform::Camera> theCamera;

    void Update() override;

    static void Reflect(platform::TypeBuilder<LookAtCamera>& r);
};

}  // namespace game
