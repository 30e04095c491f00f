/*
 * Breaks a prop into fragments and throws them outwards. Explode and ExplodeWithHit differ in who
 * may trigger them and in where the push starts; both then swap the intact look for the pieces,
 * scatter them and start the timer that freezes them. The swap has to come before the push, so
 * that what sits under enableParent is active when the impulses are applied.
 */
#include "game/combat/PropController.h"

#include "platform/content/Reflection.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace game {

using namespace platform;

void PropController::Explode(bool enemyShoot) {
    // Shots fired by enemies leave the prop intact.
    if (enemyShoot) return;
    Break();
    // offset moves the blast centre away from the prop's own position, which shapes the direction
    // the pieces fly.
    Scatter(transform()->position() + offset);
    StartCoroutine(StopThem());
}

void PropController::ExplodeWithHit(Transform* hitter) {
    if (unhittable || !hitter) return;
    Break();
    // Starting 2 units below the hitter tilts the push upwards, so pieces at the hitter's height
    // are lifted and not just shoved sideways.
    Scatter(hitter->position() - Vector3(0, 2, 0));
    StartCoroutine(StopThem());
}

void PropController::Break() {
    if (_renderer) _renderer->SetEnabled(false);
    for (const auto& c : colliders)
        if (c) c->SetEnabled(false);
    if (enableParent) enableParent->SetActive(true);
    if (navMeshObstacle) navMeshObstacle->SetEnabled(false);
    if (disableParent) disableParent->SetActive(false);
}

void PropController::Scatter(const Vector3& centre) {
    // Bounded by the list size as well, because partsCount is a separate, reflected field that may
    // not match it.
    for (int i = 0; i < partsCount && i < static_cast<int>(rayfireParts.size()); ++i) {
        Rigidbody* part = rayfireParts[static_cast<size_t>(i)].get();
        if (!part) continue;
        dir = part->transform()->position() - centre;
        // Normalizing gives near and far pieces the same push: a dir of (3, 4, 0) with force 10
        // becomes an impulse of (6, 8, 0).
        part->AddForce(dir.normalized() * force, ForceMode::Impulse);
    }
}

Coroutine PropController::StopThem() {
    // Fragments can disappear during the wait, so each reference is tested again afterwards.
    co_await WaitSeconds(kFreezeDelay);
    for (int i = 0; i < partsCount && i < static_cast<int>(rayfireParts.size()); ++i)
        if (Rigidbody* part = rayfireParts[static_cast<size_t>(i)].get()) part->isKinematic = true;
}

void PropController::Reflect(TypeBuilder<PropController>& r) {
    r.Field("_renderer", &PropController::_renderer)
        .Field("colliders", &PropController::colliders)
        .Field("rayfireParts", &PropController::rayfireParts)
        .Field("partsCount", &PropController::partsCount)
        .Field("dir", &PropController::dir)
        .Field("force", &PropController::force)
        .Field("enableParent", &PropController::enableParent)
        .Field("disableParent", &PropController::disableParent)
        .Field("navMeshObstacle", &PropController::navMeshObstacle)
        .Field("offset", &PropController::offset)
        .Field("unhittable", &PropController::unhittable)
        .Method("Explode", &PropController::Explode)
        .Method("ExplodeWithHit", &PropController::ExplodeWithHit);
}

}  // namespace game
