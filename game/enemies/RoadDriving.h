#pragma once
#include <vector>

#include "platform/physics/Collider.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"

namespace game {

class HealthControllerEnemy;
class PlayerBase;

// What every enemy that follows a road shares, on wheels or on foot.
using RoadPoints = std::vector<platform::Ref<platform::Transform>>;

// One frame towards the road point `waypointIndex`: forward by `speed` x frame time, the point
// counts as reached within `arrivalRadius`, and the turn goes towards the point taken before
// advancing. Past the last point the base is the only place left to go, so the index never runs
// off the list.
void DriveRoad(platform::Transform& self, const RoadPoints& points, int& waypointIndex, const PlayerBase* base,
               float speed, float turnSpeed, float arrivalRadius);

// A living enemy that touches the base costs it 1 and is spent on it: it dies as if killed,
// paying its value and counting towards the wave, and is its own attacker.
void RunIntoBase(platform::Collider& other, HealthControllerEnemy* health, platform::Transform* self);

}  // namespace game
