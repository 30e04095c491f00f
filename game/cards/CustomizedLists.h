#pragma once
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"

namespace game {

// Switches groups of objects on and off from a control, e.g. what a menu page hides of the home page.
class CustomizedLists : public platform::Component {
public:
    std::vector<platform::Ref<platform::GameObject>> objectsToEnable;
    std::vector<platform::Ref<platform::GameObject>> objectsToDisable;

    void Toggle();

    static void Reflect(platform::TypeBuilder<CustomizedLists>& r);
};

}  // namespace game
