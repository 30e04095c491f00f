/*
 * Holds the launcher's tuning, its links to the scene and its targeting and reload state in one
 * component. A sensor feeds it through SetTarget, and the frame routine then works on the stored
 * target until it drops it.
 */
#pragma once
#include <memory>
#include <vector>

#include "game/combat/HealthController.h"
#include "game/combat/HitFlash.h"
#include "platform/content/Reflection.h"
#include "platform/math/Vector3.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"

namespace game {

// A fixed rocket launcher that enemies fight: it turns its head to the target and, once facing
// it and loaded, sends off the next homing rocket of its ring; destroyed, it burns and sinks.
class RocketLauncher : public platform::Component {
public:
    // Share of the remaining angle closed per second of frame time, used as the Slerp factor after
    // multiplying by the frame time.
    static constexpr float kTurnRate = 7;
    static constexpr float kFacingDegrees = 5;

    using Objects = std::vector<platform::Ref<platform::GameObject>>;

    // Seconds left until the launcher is loaded; it counts down only while readyToShoot is false.
    float shootDelta = 0;
    // Replaced in Start when there is a sensorCollider; without one the value given here stands.
    float shootingRange = 0;
    float shootTime = 4;
    bool readyToShoot = false;
    bool triggerDeath = false;
    platform::Vector3 targetDir;
    // The part that turns. Without it the launcher neither aims nor fires.
    platform::Ref<platform::Transform> holder;
    platform::Ref<platform::Rigidbody> rb;
    platform::Ref<platform::Collider> thisCollider;
    platform::Ref<platform::Collider> sensorCollider;
    platform::Ref<platform::ParticleSystem> shootParticle;
    platform::Ref<HealthController> healthController;
    platform::Ref<platform::Transform> shootingTarget;
    bool engaged = false;
    // Paired by position with realRockets: the model at an index is hidden when the rocket at that
    // index is sent off.
    Objects rocketModels;
    Objects realRockets;
    int rocketIndex = 0;
    Renderers thisRenderer;
    std::shared_ptr<platform::Material> burnedMat;
    platform::Ref<platform::GameObject> fireParticle;
    platform::Ref<platform::GameObject> explosionParticle;
    float force = 0;
    float torqueForce = 0;
    float disappearHeight = -16;

    void Awake() override;
    void Start() override;
    void Update() override;

    void SetTarget(platform::Transform* theTarget);
    void Shoot();

    static void Reflect(platform::TypeBuilder<RocketLauncher>& r);

private:
    void DropTarget();
};

}  // namespace game
