#pragma once
#include "game/combat/BulletManagerEnemy.h"
#include "game/combat/HealthControllerEnemy.h"
#include "game/enemies/AvoidProps.h"
#include "game/flow/GameManager.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/Reflection.h"
#include "platform/math/Vector3.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"

namespace game {

// An enemy rocket trooper: walks across the field towards one fixed target, steering around
// props, and from within 30 units fires rockets at it whenever a friendly unit is the first
// thing on his line of fire. His rockets harm only through their blast.
class RocketmanControllerEnemy : public platform::Component, public PropAvoidance {
public:
    static constexpr float kFiringDistance = 30;
    static constexpr float kApproachDistance = 32;
    static constexpr float kLineOfFire = 150;
    static constexpr float kGunTurnRate = 20;
    static constexpr float kBodyTurnRate = 5;

    float shootDelta = 0;
    float shootTime = 4;
    float damage = 0;
    bool shootingStarted = false;
    bool gettingCloser = false;
    bool triggerDeath = false;
    platform::Ref<platform::Transform> player;
    platform::Ref<platform::Transform> gunOutput;
    platform::Ref<platform::Transform> gun;
    platform::Vector3 targetDir;
    platform::Ref<platform::Rigidbody> rb;
    platform::Ref<platform::Collider> thisCollider;
    platform::Ref<BulletManagerEnemy> bulletManager;
    platform::Ref<platform::Animator> animator;
    platform::Ref<HealthControllerEnemy> healthController;
    platform::LayerMask layerMask;
    platform::Ref<platform::AudioSource> audioSource1;
    platform::Ref<GameManager> gameManager;
    float moveSpeed = 0;
    float turnSpeed = 0;

    void Awake() override;
    void Update() override;

    void Shoot();
    void MoveTowardsTarget(platform::Transform* theTarget);
    void AvoidProps();

    static void Reflect(platform::TypeBuilder<RocketmanControllerEnemy>& r);

private:
    void Fire();
    void SetRunning(bool value);
};

}  // namespace game
