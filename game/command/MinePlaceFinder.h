#pragma once
#include <vector>

#include "platform/content/Reflection.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"

namespace game {

// One level's mine places: the children of its object, in order.
class MinePlaceFinder : public platform::Component {
public:
    std::vector<platform::Ref<platform::Transform>> minePlaces;

    void Start() override;

    static void Reflect(platform::TypeBuilder<MinePlaceFinder>& r);
};

}  // namespace game
