#pragma once
#include "platform/content/Reflection.h"
#include "platform/scene/Component.h"

namespace game {

// Marks a flag on the field: the places enemy jeeps roam between and vehicles may drive to.
class FlagController : public platform::Component {
public:
    static void Reflect(platform::TypeBuilder<FlagController>&) {}
};

}  // namespace game
