/*
 * Moves an enemy along a list of road points and settles its collision with the base. NextGoal
 * picks the place to head for; DriveRoad steps forward, advances the index and turns, while the
 * caller keeps the index between frames.
 */
#include "game/enemies/RoadDriving.h"

#include "game/combat/HealthControllerEnemy.h"
#include "game/combat/PlayerBase.h"
#include "platform/math/Quaternion.h"
#include "platform/runtime/Time.h"
#include "platform/scene/GameObject.h"

namespace game {

using namespace platform;

namespace {

// With three points, indexes 0 to 2 give those points and 3 gives the base. On false the goal is
// left unset.
bool NextGoal(const RoadPoints& points, int waypointIndex, const PlayerBase* base, Vector3& goal) {
    size_t i = static_cast<size_t>(waypointIndex);
    if (waypointIndex >= 0 && i < points.size()) {
        if (!points[i]) return false;
        goal = points[i]->position();
        return true;
    }
    if (!base) return false;
    goal = base->transform()->position();
    return true;
}

}  // namespace

void DriveRoad(Transform& self, const RoadPoints& points, int& waypointIndex, const PlayerBase* base, float speed,
               float turnSpeed, float arrivalRadius) {
    float dt = Time::deltaTime();
    Vector3 goal;
    bool hasGoal = NextGoal(points, waypointIndex, base, goal);
    self.Translate(self.forward() * (speed * dt), true);
    // The forward step is already done; without a goal only arrival and turning are skipped.
    if (!hasGoal) return;
    bool onRoad = waypointIndex >= 0 && static_cast<size_t>(waypointIndex) < points.size();
    if (onRoad && Vector3::Distance(self.position(), goal) < arrivalRadius) ++waypointIndex;
    Vector3 d = goal - self.position();
    // Closer than 0.00001 units there is no usable direction to look in.
    if (d.sqrMagnitude() < 1e-10f) return;
    self.SetRotation(Quaternion::Slerp(self.rotation(), Quaternion::LookRotation(d), dt * turnSpeed));
}

void RunIntoBase(Collider& other, HealthControllerEnemy* health, Transform* self) {
    if (!health || health->isDead || !other.gameObject()->CompareTag("Player")) return;
    // A collider tagged Player but without a PlayerBase costs nothing, yet the enemy is still
    // spent.
    if (PlayerBase* base = other.GetComponent<PlayerBase>()) base->ReduceHealth(1);
    health->ReduceHealth(1000000, self, false);
}

}  // namespace game
