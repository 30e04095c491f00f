#pragma once
#include <memory>
#include <vector>

#include "game/combat/HealthControllerEnemy.h"
#include "game/combat/HitFlash.h"
#include "game/enemies/RoadDriving.h"
#include "game/flow/AttackingState.h"
#include "game/flow/GameManager.h"
#include "platform/content/Reflection.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"

namespace game {

// What the tank, the carrier and the motorbike share: driving a road to the base, running into
// the base, and the wreck's end.
class PlayerBase;

class RoadVehicle : public platform::Component {
public:
    using Points = RoadPoints;

    bool triggerDeath = false;
    platform::Ref<platform::Transform> soldier;
    platform::Ref<platform::Rigidbody> rb;
    platform::Ref<HealthControllerEnemy> healthController;
    Renderers thisRenderer;
    std::shared_ptr<platform::Material> burnedMat;
    platform::Ref<platform::Collider> thisCollider;
    platform::Ref<AttackingState> attackingState;
    platform::Ref<GameManager> gameManager;
    int waypointIndex = 0;
    float speed = 5;
    float turnSpeed = 0;
    platform::Ref<platform::GameObject> fireParticle;
    platform::Ref<platform::GameObject> explosionParticle;
    float force = 0;
    float torqueForce = 0;
    float disappearHeight = -16;

    void Awake() override;
    void Start() override;
    void OnTriggerEnter(platform::Collider& other) override;

    // The road being followed: not a copy but the very list GameManager holds for it, so every
    // vehicle on a road reads the same points. Empty before the first frame.
    const Points& points() const;

protected:
    // Runs the death once the health reports it; true while the vehicle is dead.
    bool DeathStep(bool detachSoldier);
    // One frame of driving towards the current road point; past the last point, the base.
    void Drive(float arrivalRadius);
    // The target of the fight, or null after clearing `engaged` when it is no longer a soldier.
    platform::Transform* LiveTarget();
    // Turns `gun` towards the aim point above `target`; returns the look rotation aimed at.
    platform::Quaternion AimGun(platform::Transform* gun, platform::Transform* target, float rate,
                                platform::Vector3& targetDir);

    template <class T>
    static void ReflectRoad(platform::TypeBuilder<T>& r, bool withSoldier) {
        r.Field("triggerDeath", &T::triggerDeath);
        if (withSoldier) r.Field("soldier", &T::soldier);
        r.Field("rb", &T::rb)
            .Field("healthController", &T::healthController)
            .Field("thisRenderer", &T::thisRenderer)
            .Field("burnedMat", &T::burnedMat)
            .Field("thisCollider", &T::thisCollider)
            .Field("attackingState", &T::attackingState)
            .Required()
            .Field("gameManager", &T::gameManager)
            .Field("waypointIndex", &T::waypointIndex)
            .Field("speed", &T::speed)
            .Field("turnSpeed", &T::turnSpeed)
            .Field("fireParticle", &T::fireParticle)
            .Field("explosionParticle", &T::explosionParticle)
            .Field("force", &T::force)
            .Field("torqueForce", &T::torqueForce)
            .Field("disappearHeight", &T::disappearHeight);
    }

private:
    // Where the vehicle heads once its road runs out.
    platform::Ref<PlayerBase> base_;
    // Which of GameManager's roads this vehicle took on its first frame; -1 before.
    int road_ = -1;
};

}  // namespace game
