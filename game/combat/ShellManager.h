#pragma once
#include "game/combat/PoolRing.h"
#include "platform/scene/Component.h"

namespace game {

// The pool of tank shells, fired along a muzzle's facing.
class ShellManager : public platform::Component {
public:
    int index = 0;
    PooledObjects shells;
    int totalShells = 0;

    void Start() override;
    void Shoot(platform::Transform* output, float damage);

    static void Reflect(platform::TypeBuilder<ShellManager>& r);
};

}  // namespace game
