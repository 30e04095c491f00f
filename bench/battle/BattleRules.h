#pragma once
// The battlefield of the battle workload: three zig-zag roads, enemies spread along them, and two
// rows of friendly units between the roads. Pure geometry, shared by the set-up and the enemies.
#include <cmath>

#include "platform/math/Vector3.h"

namespace game::battle {

using platform::Vector3;

constexpr int kRoadCount = 3;
constexpr int kRoadPoints = 8;
constexpr float kHeight = 1.0f;  // enemies, units, bullets and road points all sit here
constexpr float kArrivalRadius = 2.0f;
constexpr float kEnemySpeed = 5.0f;
constexpr int kEnemyHp = 1000;
constexpr int kBulletDamage = 25;
constexpr float kSensorRadius = 25.0f;
constexpr float kKeepRange = 32.5f;  // a locked target stays locked a little beyond the sensor
constexpr int kCooldownMs = 150;
constexpr int kStepMs = 20;
constexpr int kPoolSize = 60;
constexpr float kBulletStep = 2.0f;  // 100 units/s over a 0.02 s step
constexpr int kBulletLifeSteps = 100;
constexpr float kFixedStep = 0.02f;
constexpr float kFrameTime = 1.0f / 60.0f;

inline Vector3 RoadPoint(int road, int i) {
    float baseX = -40.0f + 40.0f * static_cast<float>(road);
    float x = baseX + (i % 2 == 0 ? 10.0f : -10.0f);
    return {x, kHeight, 150.0f - 300.0f * static_cast<float>(i) / 7.0f};
}

inline float SegmentLength(int road, int segment) {
    return Vector3::Distance(RoadPoint(road, segment + 1), RoadPoint(road, segment));
}

inline float RoadLength(int road) {
    float total = 0;
    for (int s = 0; s < kRoadPoints - 1; ++s) total += SegmentLength(road, s);
    return total;
}

struct RoadPlace {
    int road = 0;
    Vector3 position;
    int nextPoint = 1;
};

// Enemy j of n: road j mod 3, spread evenly along the road by arc length.
inline RoadPlace EnemyStart(int j, int n) {
    RoadPlace place;
    place.road = j % kRoadCount;
    int m = j / kRoadCount;
    int onRoad = (n - place.road + kRoadCount - 1) / kRoadCount;
    float s = RoadLength(place.road) * static_cast<float>(m) / static_cast<float>(onRoad);
    int seg = 0;
    while (seg < kRoadPoints - 2 && s >= SegmentLength(place.road, seg)) {
        s -= SegmentLength(place.road, seg);
        ++seg;
    }
    Vector3 from = RoadPoint(place.road, seg);
    place.position = from + (RoadPoint(place.road, seg + 1) - from).normalized() * s;
    place.nextPoint = seg + 1;
    return place;
}

inline int UnitCount(int enemies) { return enemies / 3; }

// Unit u of count: two rows at x = -20 and +20, spread evenly over z.
inline Vector3 UnitPosition(int u, int count) {
    float x = u % 2 == 0 ? -20.0f : 20.0f;
    int rows = (count + 1) / 2;
    float i = static_cast<float>(u / 2);
    return {x, kHeight, 140.0f - 280.0f * (i + 0.5f) / static_cast<float>(rows)};
}

}  // namespace game::battle
