#pragma once
#include "game/combat/HealthControllerEnemy.h"
#include "game/flow/GameManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/Reflection.h"
#include "platform/math/Vector3.h"
#include "platform/physics/Collider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"

namespace game {

// An enemy tower gunner: holds his post, locks the first friendly unit that comes into his
// sensor and, while it is within `shootingDistance`, turns his upper body to it and fires at a
// steady cadence. His shots are noise and flash meant to draw the player's eye; they hurt no one.
class TowermanControllerEnemy : public platform::Component {
public:
    static constexpr float kSpineTurnRate = 10;

    float shootingDistance = 40;
    float shootDelta = 0;
    float shootTime = 1.4f;
    bool soldierIsNear = false;
    bool triggerDeath = false;
    platform::Ref<platform::Transform> spine;
    platform::Ref<platform::Transform> shootingTarget;
    platform::Vector3 targetDir;
    platform::Ref<platform::Collider> sensorCollider;
    platform::Ref<HealthControllerEnemy> healthController;
    platform::Ref<GameManager> gameManager;
    platform::Ref<platform::GameObject> laser;
    platform::Ref<platform::AudioSource> sensorAudioSource;
    // The muzzle flash that goes with the shot's sound.
    platform::Ref<platform::ParticleSystem> shootParticle;

    void Awake() override;
    void Update() override;

    void SetTarget(platform::Transform* enemy);
    platform::Vector3 TargetPos() const;
    void Shoot();

    static void Reflect(platform::TypeBuilder<TowermanControllerEnemy>& r);

private:
    void Aim(platform::Transform* target);
};

}  // namespace game
