#pragma once
#include <memory>
#include <vector>

#include "game/combat/BulletManagerEnemy.h"
#include "game/combat/HealthControllerEnemy.h"
#include "game/combat/HitFlash.h"
#include "game/command/Rotator.h"
#include "game/enemies/AvoidProps.h"
#include "game/flow/GameManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/Reflection.h"
#include "platform/math/Vector3.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/runtime/Coroutine.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"

namespace game {

// An armed jeep: roams the field off the roads until a friendly unit comes near, then hunts it,
// circling it from close in while the turret gun fires whenever the line of fire is clear. It
// lets the unit go at 60 units or when the unit dies, and stays on the field as a wreck.
// Everything it does runs in the physics step.
class HummerControllerEnemy : public platform::Component, public PropAvoidance {
public:
    static constexpr float kCircleDistance = 30;
    static constexpr float kFireDistance = 45;
    static constexpr float kReleaseDistance = 60;
    static constexpr float kRoamArrival = 20;
    static constexpr float kLineOfFire = 150;
    static constexpr float kGunTurnRate = 20;
    static constexpr float kGunRestRate = 10;

    float force = 0;
    float torqueForce = 0;
    float stoppingDistance = 30;
    float damage = 10;
    float speed = 0;
    float turnSpeed = 0;
    float shootDelta = 0;
    float shootTime = 0.3f;
    bool engaged = false;
    bool triggerDeath = false;
    platform::Ref<platform::Transform> gunOutput;
    platform::Ref<platform::Transform> gun;
    platform::Ref<platform::Transform> shootingTarget;
    platform::Ref<platform::GameObject> fireParticle;
    platform::Ref<platform::GameObject> explosionParticle;
    platform::Ref<platform::Rigidbody> rb;
    platform::Vector3 targetDir;
    platform::Ref<BulletManagerEnemy> bulletManager;
    platform::Ref<HealthControllerEnemy> healthController;
    Renderers thisRenderer;
    std::shared_ptr<platform::Material> burnedMat;
    platform::Ref<platform::Collider> sensorCollider;
    platform::Ref<platform::Collider> thisCollider;
    platform::LayerMask layerMask;
    platform::Ref<GameManager> gameManager;
    std::vector<platform::Ref<platform::Transform>> points;
    int currentPoint = 0;
    int totalPoints = 0;
    platform::Ref<platform::AudioSource> sensorAudioSource;
    std::vector<platform::Ref<Rotator>> wheelRotators;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

    void SetTarget(platform::Transform* enemy);
    void Shoot();
    void MoveTowardsTarget(platform::Transform* theTarget);
    void MoveAroundTarget();
    void AvoidProps();

    static void Reflect(platform::TypeBuilder<HummerControllerEnemy>& r);

private:
    void Roam();
    void Hunt(platform::Transform* target);
    void AimAndFire(platform::Transform* target);
    void Drive(const platform::Quaternion& heading);
    platform::Coroutine Die();
};

}  // namespace game
