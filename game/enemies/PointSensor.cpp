/*
 * Retags each Reachable object that enters as Unreachable and remembers it, so that
 * MakePointsReachable can undo exactly those.
 */
#include "game/enemies/PointSensor.h"

namespace game {

using namespace platform;

void PointSensor::OnTriggerEnter(Collider& other) {
    GameObject* point = other.gameObject();
    // A place already claimed fails this test, so it is not listed twice.
    if (!point->CompareTag("Reachable")) return;
    point->SetTag("Unreachable");
    points.emplace_back(point);
}

void PointSensor::MakePointsReachable() {
    // Places destroyed in the meantime are skipped.
    for (auto& point : points)
        if (point) point->SetTag("Reachable");
    points.clear();
    gameObject()->SetActive(false);
}

void PointSensor::Reflect(TypeBuilder<PointSensor>& r) {
    r.Field("points", &PointSensor::points).Method("MakePointsReachable", &PointSensor::MakePointsReachable);
}

}  // namespace game
