/*
 * Switches a model between animation and physics. Start collects the bodies and colliders below
 * the object and puts them in the animated state. At death ToggleRagdoll releases them, throws the
 * pelvis and schedules FreezeRagdoll, which fixes the pose and may start the sinking. SetPhysical
 * is the single place where bodies and colliders change, so the two stay in step.
 */
#include "game/combat/RagdollManager.h"

#include "platform/content/Reflection.h"
#include "platform/runtime/Time.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace game {

using namespace platform;

void RagdollManager::Start() {
    ragBodies.clear();
    ragColliders.clear();
    for (Rigidbody* rb : gameObject()->GetComponentsInChildren<Rigidbody>()) ragBodies.push_back(rb);
    for (Collider* c : gameObject()->GetComponentsInChildren<Collider>()) ragColliders.push_back(c);
    // The attacker and explosion arguments have no effect here, as ToggleRagdoll returns before
    // using them when state is false.
    ToggleRagdoll(false, transform(), true);
}

void RagdollManager::ToggleRagdoll(bool state, Transform* attackerPos, bool itsExplosion) {
    // A running animator would keep overwriting the bone poses that physics produces.
    if (!noAnimator && animator) animator->SetEnabled(!state);
    // Must precede the push, since a kinematic body does not respond to forces.
    SetPhysical(state);
    if (!state) return;
    if (pelvisRb && attackerPos) pelvisRb->AddForce(DeathImpulse(*attackerPos, itsExplosion), ForceMode::Impulse);
    Invoke("FreezeRagdoll", kFreezeDelay);
}

Vector3 RagdollManager::DeathImpulse(const Transform& attackerPos, bool itsExplosion) const {
    Vector3 p = transform()->position();
    // Stepping back 3 units keeps a direction even when the attacker stands on the body: the push
    // then follows the attacker's forward.
    Vector3 behind = attackerPos.position() - attackerPos.forward() * kBehindAttacker;
    Vector3 d(p.x - behind.x, 0, p.z - behind.z);
    float length = d.magnitude();
    Vector3 n = length > 0.00001f ? d / length : Vector3::zero();
    float up = itsExplosion ? upPower : 1.0f;
    // Attacker at the origin facing +z, body at z = 5: behind is z = -3, n is (0, 0, 1), and power
    // 10 gives (0, 10, 10). An explosion with upPower 2 gives (0, 20, 10).
    return Vector3(n.x, up, n.z) * attackerPower;
}

void RagdollManager::SetPhysical(bool state) {
    for (const auto& rb : ragBodies)
        if (rb) rb->isKinematic = !state;
    for (const auto& c : ragColliders)
        if (c) c->SetEnabled(state);
}

void RagdollManager::FreezeRagdoll() {
    // ToggleRagdoll(false) would not do here: it turns the animator back on and the corpse would
    // leave its pose.
    if (!noAnimator && animator) animator->SetEnabled(false);
    SetPhysical(false);
    if (disappear) StartCoroutine(DisappearTheCorpse());
}

Coroutine RagdollManager::DisappearTheCorpse() {
    if (!soldierT) co_return;
    Vector3 start = soldierT->position();
    // The depth is a world height, not a distance below the body.
    Vector3 goal(start.x, kCorpseDepth, start.z);
    // Ends within 0.5 of the goal: from height 0 the body sinks to about -2.5, which takes roughly
    // 1.25 s at speed 2.
    while (soldierT && Vector3::Distance(soldierT->position(), goal) > kGoneDistance) {
        soldierT->SetPosition(Vector3::MoveTowards(soldierT->position(), goal, kSinkSpeed * Time::deltaTime()));
        co_await NextFrame();
    }
    if (soldierT) soldierT->gameObject()->SetActive(false);
}

void RagdollManager::Reflect(TypeBuilder<RagdollManager>& r) {
    r.Field("ragBodies", &RagdollManager::ragBodies)
        .Field("ragColliders", &RagdollManager::ragColliders)
        .Field("animator", &RagdollManager::animator)
        .Field("attackerPower", &RagdollManager::attackerPower)
        .Field("upPower", &RagdollManager::upPower)
        .Field("pelvisRb", &RagdollManager::pelvisRb)
        .Field("soldierT", &RagdollManager::soldierT)
        .Field("noAnimator", &RagdollManager::noAnimator)
        .Field("disappear", &RagdollManager::disappear)
        .Method("ToggleRagdoll", &RagdollManager::ToggleRagdoll)
        .Method("FreezeRagdoll", &RagdollManager::FreezeRagdoll);
}

}  // namespace game
