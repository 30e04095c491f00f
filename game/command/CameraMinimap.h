#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"

namespace game {

// The overhead minimap camera: keeps its height and glides above its target.
class CameraMinimap : public platform::Component {
public:
    platform::Ref<platform::Transform> target;

    void Update() override;

    static void Reflect(platform::TypeBuilder<CameraMinimap>& r);
};

}  // namespace game
