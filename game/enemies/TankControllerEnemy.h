#pragma once
#include "game/combat/BulletManagerEnemy.h"
#include "game/enemies/RoadVehicle.h"
#include "platform/render/ParticleSystem.h"

namespace game {

// A tank: drives its road and fires on the move once its turret lines up with the unit that
// engaged it.
class TankControllerEnemy : public RoadVehicle {
public:
    static constexpr float kArrivalRadius = 2;
    static constexpr float kGunTurnRate = 10;

    float damage = 20;
    float shootTime = 0.15f;
    float shootDelta = 0;
    platform::Ref<platform::Transform> gunOutput;
    platform::Ref<platform::Transform> gun;
    platform::Vector3 targetDir;
    platform::Ref<BulletManagerEnemy> bulletManager;
    platform::Ref<platform::ParticleSystem> shootParticle;
    bool readyToShoot = false;

    void Update() override;

    static void Reflect(platform::TypeBuilder<TankControllerEnemy>& r);

private:
    void Fight();
};

}  // namespace game
