#pragma once
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Image.h"

namespace game {

// The development panel: button n switches objects[n] on and off and colours its own picture,
// red while the object is off. Outside development mode the panel hides itself at once.
class TestCanvas : public platform::Component {
public:
    std::vector<platform::Ref<platform::GameObject>> objects;
    std::vector<platform::Ref<platform::Image>> btnImages;

    void Awake() override;

    // ---- bound to the panel's buttons ----
    void ObjectState(int n);

    static void Reflect(platform::TypeBuilder<TestCanvas>& r);
};

}  // namespace game
