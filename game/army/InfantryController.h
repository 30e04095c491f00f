#pragma once
#include "game/combat/BulletManagerSoldier.h"
#include "game/combat/HealthController.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/Reflection.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"

namespace game {

// The frame routine every deployed foot unit shares: hold the target the sensor handed over,
// drop it when it dies or walks out of reach, otherwise turn to it and fire in the kind's way.
class InfantryController : public platform::Component {
public:
    // Aim one unit above the target's origin, and count as facing it within this angle.
    static constexpr float kFacingDegrees = 5;
    static constexpr float kGunTurnRate = 20;

    float shootDelta = 0;
    float shootingRange = 0;
    float shootTime = 4;
    bool triggerDeath = false;
    platform::Ref<platform::Transform> gunOutput;
    platform::Ref<platform::Transform> gun;
    platform::Vector3 targetDir;
    platform::Ref<platform::Rigidbody> rb;
    platform::Ref<platform::Collider> thisCollider;
    platform::Ref<platform::Collider> sensorCollider;
    platform::Ref<BulletManagerSoldier> bulletManager;
    platform::Ref<platform::ParticleSystem> shootParticle;
    platform::Ref<platform::Animator> animator;
    platform::Ref<HealthController> healthController;
    platform::Ref<platform::AudioSource> audioSource1;
    platform::Ref<platform::Transform> shootingTarget;
    bool engaged = false;

    void Awake() override;
    void Start() override;
    void Update() override;

    void SetTarget(platform::Transform* theTarget);

protected:
    InfantryController(float bodyTurnRate, bool aimsGun) : bodyTurnRate_(bodyTurnRate), aimsGun_(aimsGun) {}

    // Fires in the kind's way after aiming; `facing` tells whether the body is on target.
    virtual void Fire(bool facing) = 0;
    virtual void DeathReaction();
    virtual void OnTargetDropped() {}
    // A frame that began without a target.
    virtual void Idle() {}
    // Every living frame, engaged or not, unless the target was just dropped for range.
    virtual void Reload() {}

    // Rigid body kinematic, own collider off, then the death sound and the dead look if asked.
    void FallDown(bool withSound, bool deadLook);
    void SetShootingBool(bool value);

    template <class T>
    static void ReflectCommon(platform::TypeBuilder<T>& r, bool withBullets) {
        r.Field("shootDelta", &T::shootDelta)
            .Field("shootingRange", &T::shootingRange)
            .Field("shootTime", &T::shootTime)
            .Field("triggerDeath", &T::triggerDeath);
        if (withBullets) r.Field("gunOutput", &T::gunOutput);
        r.Field("gun", &T::gun)
            .Field("targetDir", &T::targetDir)
            .Field("rb", &T::rb)
            .Field("thisCollider", &T::thisCollider)
            .Field("sensorCollider", &T::sensorCollider);
        if (withBullets) r.Field("bulletManager", &T::bulletManager).Field("shootParticle", &T::shootParticle);
        r.Field("animator", &T::animator)
            .Field("healthController", &T::healthController)
            .Field("audioSource1", &T::audioSource1)
            .Field("shootingTarget", &T::shootingTarget)
            .Field("engaged", &T::engaged)
            .Method("SetTarget", &T::SetTarget);
    }

private:
    void Engage(platform::Transform* target, bool& skipReload);
    void DropTarget(platform::Transform* target, bool outOfRange);
    bool AimAt(platform::Transform* target);

    float bodyTurnRate_;
    bool aimsGun_;
};

}  // namespace game
