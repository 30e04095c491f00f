#pragma once
#include "game/combat/BulletControllerPlayer.h"
#include "game/combat/BulletPool.h"

namespace game {

// The bullet pool of friendly units and emplacements.
class BulletManagerSoldier : public BulletPool<BulletControllerPlayer> {
public:
    static void Reflect(platform::TypeBuilder<BulletManagerSoldier>& r) { ReflectPool(r); }
};

}  // namespace game
