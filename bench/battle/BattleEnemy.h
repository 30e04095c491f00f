#pragma once
#include "bench/battle/BattleRules.h"
#include "bench/battle/BattleScore.h"
#include "platform/content/Reflection.h"
#include "platform/runtime/Time.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"

namespace game::battle {

// Walks its road from point to point every frame; at the end of the road, or when killed, it
// starts again at the road's head with a new life.
class BattleEnemy : public platform::Component {
public:
    int road = 0;
    int nextPoint = 1;
    int hp = kEnemyHp;
    int life = 0;
    platform::Ref<BattleScore> score;

    void Update() override {
        Vector3 pos = transform()->position();
        Vector3 to = RoadPoint(road, nextPoint) - pos;
        if (to.magnitude() <= kArrivalRadius) {
            if (++nextPoint == kRoadPoints) {
                Respawn();
                return;
            }
            to = RoadPoint(road, nextPoint) - pos;
        }
        transform()->SetPosition(pos + to.normalized() * (kEnemySpeed * platform::Time::deltaTime()));
    }

    void TakeHit(int damage) {
        hp -= damage;
        if (hp > 0) return;
        if (BattleScore* s = score.get()) ++s->deaths;
        Respawn();
    }

    void Respawn() {
        transform()->SetPosition(RoadPoint(road, 0));
        nextPoint = 1;
        hp = kEnemyHp;
        ++life;
    }

    static void Reflect(platform::TypeBuilder<BattleEnemy>& r) {
        r.Field("road", &BattleEnemy::road)
            .Field("nextPoint", &BattleEnemy::nextPoint)
            .Field("hp", &BattleEnemy::hp)
            .Field("life", &BattleEnemy::life)
            .Field("score", &BattleEnemy::score);
    }
};

}  // namespace game::battle
