/*
 * Matches the enemies worth pointing at with a pool of arrows, anew in each LateUpdate.
 * WaitingEnemies decides who gets an arrow, Marker(i) supplies the i-th arrow, creating it when
 * needed, and arrows beyond the list are switched off. The pool never shrinks, and an arrow may
 * follow a different enemy from one frame to the next.
 */
#include "game/flow/WaitingEnemyMarkers.h"

#include "game/combat/HealthControllerEnemy.h"
#include "game/flow/EnemySpawner.h"
#include "game/flow/GameManager.h"
#include "platform/content/Reflection.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace game {

using namespace platform;

namespace {

bool InView(const Camera& cam, const Transform& t) {
    Vector3 sp = cam.WorldToScreenPoint(t.position());
    // A point behind the camera can still project into the screen rectangle, so its depth is
    // tested as well.
    return sp.z > 0.0f && cam.pixelRect().Contains({sp.x, sp.y});
}

}  // namespace

void WaitingEnemyMarkers::Awake() {
    if (!gameManager) gameManager = FindObjectOfType<GameManager>();
}

std::vector<Transform*> WaitingEnemyMarkers::WaitingEnemies() const {
    std::vector<Transform*> out;
    const EnemySpawner* spawner = gameManager ? gameManager->currentEnemySpawner.get() : nullptr;
    const Camera* cam = Camera::main();
    if (!spawner || !cam || spawner->spawning || spawner->noMoreWaves) return out;
    for (HealthControllerEnemy* health : scene()->FindObjectsOfType<HealthControllerEnemy>()) {
        if (health->isDead) continue;
        // One enemy in view empties the whole result, including those already collected.
        if (InView(*cam, *health->transform())) return {};
        out.push_back(health->transform());
    }
    return out;
}

OffScreenIndicator& WaitingEnemyMarkers::Marker(size_t i) {
    while (markers.size() <= i) {
        GameObject* go = scene()->CreateGameObject("WaitingMarker", transform());
        auto* marker = go->AddComponent<OffScreenIndicator>();
        // Stays off until LateUpdate has given it a target.
        marker->SetEnabled(false);
        markers.emplace_back(marker);
    }
    OffScreenIndicator& marker = *markers[i];
    // Copied on every request, so changes to these fields reach existing arrows too.
    marker.arrowColor = arrowColor;
    marker.arrowSize = arrowSize;
    marker.edgeMargin = edgeMargin;
    return marker;
}

void WaitingEnemyMarkers::LateUpdate() {
    std::vector<Transform*> waiting = WaitingEnemies();
    for (size_t i = 0; i < waiting.size(); ++i) {
        OffScreenIndicator& marker = Marker(i);
        marker.target = waiting[i];
        marker.SetEnabled(true);
    }
    // With five markers and two waiting enemies, markers 2 to 4 are switched off and kept for
    // reuse.
    for (size_t i = waiting.size(); i < markers.size(); ++i)
        if (markers[i]) markers[i]->SetEnabled(false);
}

void WaitingEnemyMarkers::Reflect(TypeBuilder<WaitingEnemyMarkers>& r) {
    r.Order(1000);  // after the camera has moved, before the arrows refresh
    r.Field("arrowColor", &WaitingEnemyMarkers::arrowColor)
        .Field("arrowSize", &WaitingEnemyMarkers::arrowSize)
        .Field("edgeMargin", &WaitingEnemyMarkers::edgeMargin)
        .Field("gameManager", &WaitingEnemyMarkers::gameManager);
}

}  // namespace game
