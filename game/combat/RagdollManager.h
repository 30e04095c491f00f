#pragma once
#include <vector>

#include "platform/animation/Animator.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/Coroutine.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace game {

// Turns a unit's animated model into a ragdoll at death: thrown by the killing blow, frozen after
// 6 s and, with `disappear`, sunk into the ground and switched off.
class RagdollManager : public platform::Component {
public:
    static constexpr float kFreezeDelay = 6;
    static constexpr float kCorpseDepth = -3;
    static constexpr float kSinkSpeed = 2;
    static constexpr float kGoneDistance = 0.5f;
    static constexpr float kBehindAttacker = 3;

    std::vector<platform::Ref<platform::Rigidbody>> ragBodies;
    std::vector<platform::Ref<platform::Collider>> ragColliders;
    platform::Ref<platform::Animator> animator;
    float attackerPower = 0;
    float upPower = 1;
    platform::Ref<platform::Rigidbody> pelvisRb;
    platform::Ref<platform::Transform> soldierT;
    bool noAnimator = false;
    bool disappear = false;

    void Start() override;
    void ToggleRagdoll(bool state, platform::Transform* attackerPos, bool itsExplosion);
    void FreezeRagdoll();

    // The push a death gives the hips: away from a point 3 units behind the attacker, and up.
    platform::Vector3 DeathImpulse(const platform::Transform& attackerPos, bool itsExplosion) const;

    static void Reflect(platform::TypeBuilder<RagdollManager>& r);

private:
    void SetPhysical(bool state);
    platform::Coroutine DisappearTheCorpse();
};

}  // namespace game
