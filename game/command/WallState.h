#pragma once
#include "platform/content/Reflection.h"
#include "platform/scene/Component.h"

namespace game {

// Marks a camera wall and which pan bound (0 least x, 1 greatest x, 2 least z, 3 greatest z) it sets.
class WallState : public platform::Component {
public:
    int whichWall = 0;

    static void Reflect(platform::TypeBuilder<WallState>& r) { r.Field("whichWall", &WallState::whichWall); }
};

}  // namespace game
