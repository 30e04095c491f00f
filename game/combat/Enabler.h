#pragma once
#include "game/combat/PoolRing.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"

namespace game {

// The general pool: hands out impact and damage effects, explosions and mine blasts in a ring,
// placing each at a given transform.
class Enabler : public platform::Component {
public:
    PooledObjects objects;
    int index = 0;
    int totalObject = 0;
    platform::Vector3 offset;
    bool selfCreation = false;
    float creationDelay = 0;
    platform::Ref<platform::GameObject> theObject;

    void Awake() override;
    // Activates the next object at `appearPlace` + offset. A slot not built yet is skipped and
    // the ring stays where it is, so a hand-out during building never reaches past the clones.
    void EnableObject(platform::Transform* appearPlace);

    static void Reflect(platform::TypeBuilder<Enabler>& r);
};

}  // namespace game
