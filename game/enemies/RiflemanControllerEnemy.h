#pragma once
#include "game/combat/BulletManagerEnemy.h"
#include "game/combat/HealthControllerEnemy.h"
#include "game/enemies/RoadDriving.h"
#include "game/flow/AttackingState.h"
#include "game/flow/GameManager.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/Reflection.h"
#include "platform/math/Vector3.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"

namespace game {

// An enemy rifleman: walks his road to the base and, when a friendly unit engages him, stands,
// turns to it and fires once his whole body faces it.
class RiflemanControllerEnemy : public platform::Component {
public:
    static constexpr float kArrivalRadius = 2;
    static constexpr float kFacingDegrees = 5;
    static constexpr float kGunTurnRate = 20;
    static constexpr float kBodyTurnRate = 8;

    int waypointIndex = 0;
    float shootDelta = 0;
    float shootTime = 4;
    float damage = 25;
    bool shootingStarted = false;
    bool triggerDeath = false;
    platform::Ref<platform::Transform> gunOutput;
    platform::Ref<platform::Transform> gun;
    platform::Vector3 targetDir;
    platform::Ref<platform::Collider> thisCollider;
    platform::Ref<BulletManagerEnemy> bulletManager;
    platform::Ref<platform::Animator> animator;
    platform::Ref<HealthControllerEnemy> healthController;
    platform::Ref<platform::AudioSource> audioSource1;
    platform::Ref<GameManager> gameManager;
    float speed = 5;
    float turnSpeed = 0;
    platform::Ref<AttackingState> attackingState;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter(platform::Collider& other) override;

    void Shoot();

    // The road being walked: the very list GameManager holds for it. Empty before the first frame.
    const RoadPoints& points() const;

    static void Reflect(platform::TypeBuilder<RiflemanControllerEnemy>& r);

private:
    void Fight(platform::Transform* target);
    void Disengage();
    void SetAnimation(const char* parameter, bool value);

    // Where he heads once his road runs out.
    platform::Ref<PlayerBase> base_;
    // Which of GameManager's roads he took on his first frame; -1 before.
    int road_ = -1;
};

}  // namespace game
