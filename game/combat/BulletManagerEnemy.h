#pragma once
#include "game/combat/BulletControllerEnemy.h"
#include "game/combat/BulletPool.h"

namespace game {

// The bullet pool of enemies.
class BulletManagerEnemy : public BulletPool<BulletControllerEnemy> {
public:
    static void Reflect(platform::TypeBuilder<BulletManagerEnemy>& r) { ReflectPool(r); }
};

}  // namespace game
