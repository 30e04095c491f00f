#pragma once
#include "platform/content/Reflection.h"
#include "platform/scene/Component.h"

namespace game {

// On a mine place marker: which place of the level the marker stands over.
class MinePlaceState : public platform::Component {
public:
    int placeIndex = 0;

    static void Reflect(platform::TypeBuilder<MinePlaceState>& r) {
        r.Field("placeIndex", &MinePlaceState::placeIndex);
    }
};

}  // namespace game
