#pragma once
#include "game/combat/PoolRing.h"
#include "platform/scene/Component.h"

namespace game {

// A ring of scream objects, activated one after another by content bindings.
class ScreamManager : public platform::Component {
public:
    int index = 0;
    PooledObjects objects;
    int totalObjects = 0;

    void Start() override { totalObjects = static_cast<int>(objects.size()); }
    void EnableObject();

    static void Reflect(platform::TypeBuilder<ScreamManager>& r);
};

}  // namespace game
