#pragma once
#include "game/combat/BulletManagerSoldier.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/Reflection.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"

namespace game {

class GameManager;

// A fixed machine gun: while its sensor holds an enemy and the level runs, it swings its gun
// round and fires a damaging bullet every `shootTime` seconds, aimed or not.
class MachineGunController : public platform::Component {
public:
    static constexpr float kTurnRate = 20;
    static constexpr float kRestRate = 5;

    float shootDelta = 0;
    float shootTime = 0.15f;
    bool engaged = false;
    platform::Vector3 targetDir;
    platform::Ref<platform::Transform> gunOutput;
    platform::Ref<platform::Transform> gun;
    platform::Ref<platform::AudioSource> audioSource1;
    platform::Ref<GameManager> gameManager;
    platform::Ref<platform::Transform> shootingTarget;
    bool hasTarget = false;
    platform::Ref<BulletManagerSoldier> bulletManager;
    float damage = 100;

    void Awake() override;
    void Update() override;

    void SetTarget(platform::Transform* enemy);
    void Shoot();

    static void Reflect(platform::TypeBuilder<MachineGunController>& r);
};

}  // namespace game
