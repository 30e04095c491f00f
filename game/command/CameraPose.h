#pragma once
#include "platform/scene/Component.h"

namespace game {

// What a level's camera start pose asks of the lens besides where it stands: a field of view
// chosen so that the level's fighters read at their size. A pose without it keeps the camera's own.
class CameraPose : public platform::Component {
public:
    float fieldOfView = 60;  // degrees, vertical

    static void Reflect(platform::TypeBuilder<CameraPose>& r);
};

}  // namespace game
