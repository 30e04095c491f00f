#pragma once
#include <memory>
#include <vector>

#include "game/combat/HealthControllerEnemy.h"
#include "game/combat/HitFlash.h"
#include "game/command/Rotator.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/Reflection.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/runtime/Coroutine.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"

namespace game {

// An enemy helicopter: waits on the ground until a friendly unit comes near, spins its rotor up,
// climbs, flies level to within shooting distance and hovers there with its nose on the unit,
// its two guns flashing in turn. Shot down, it throws off its loose parts and falls burning
// until it meets the ground, where the wreck stays.
class HelicopterControllerEnemy : public platform::Component {
public:
    static constexpr float kGroundRayLift = 3;

    float shootTime = 0;
    float forwardForce = 1500;
    float shootingDis = 0;
    float fallingDis = 5;
    float shootDelta = 0;
    bool isExploded = false;
    bool isGrounded = false;
    bool triggerDeath = false;
    bool onAir = false;
    bool targetIsNear = false;
    bool takeOff = false;
    platform::Vector3 targetDir;
    platform::Ref<platform::Rigidbody> rb;
    platform::Ref<Rotator> rotorRotator;
    platform::Ref<platform::GameObject> explosionParticle;
    platform::Ref<platform::GameObject> groundExplosion;
    Renderers renderers;
    std::shared_ptr<platform::Material> burnedMat;
    platform::Ref<HealthControllerEnemy> healthController;
    platform::LayerMask groundMask;
    platform::Ref<platform::Collider> sensorCollider;
    float currentRotorSpeed = 0;
    float maxRotorSpeed = 1200;
    float addingSpeedAmount = 1;
    float landingSpeed = 0;
    platform::Ref<platform::Transform> rotor;
    float chopperMoveSpeed = 50;
    float chopperTurnSense = 2;
    platform::Quaternion targetLook;
    platform::Vector3 forwardDir;
    platform::Ref<platform::Transform> shootingTarget;
    std::vector<platform::Ref<platform::Rigidbody>> partsRb;
    float explosionForce = 100;
    platform::Vector3 dir;
    platform::Ref<platform::ParticleSystem> shootParticle1;
    platform::Ref<platform::ParticleSystem> shootParticle2;
    platform::Ref<platform::AudioSource> sensorAudioSource;
    bool rightGun = false;
    // How far the take-off climbs. Friendly units see and shoot only a few units up, so the
    // shipped helicopters climb less than this default.
    float climbHeight = 70;

    void Start() override;
    void Update() override;

    void SetTarget(platform::Transform* enemy);
    void Shoot();
    void MoveToTarget();
    void Explode();
    void DisableParticles();

    static void Reflect(platform::TypeBuilder<HelicopterControllerEnemy>& r);

private:
    void Fall();
    void Fight();
    platform::Coroutine TakeOff();
};

}  // namespace game
