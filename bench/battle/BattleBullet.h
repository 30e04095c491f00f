#pragma once
#include "bench/battle/BattleEnemy.h"
#include "bench/battle/BattleRules.h"
#include "bench/battle/BattleScore.h"
#include "platform/content/Reflection.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"

namespace game::battle {

// A pooled bullet: inactive until fired, then it sweeps a short ray ahead of it every physics
// step and either damages the first enemy on it or moves on, until its range is spent.
class BattleBullet : public platform::Component {
public:
    Vector3 heading;
    int steps = 0;
    platform::LayerMask hitMask;
    platform::Ref<BattleScore> score;

    // A bullet fired during a step first moves in the next one, whoever runs first.
    void Fire(const Vector3& origin, const Vector3& direction, int step) {
        transform()->SetPosition(origin);
        heading = direction;
        steps = 0;
        firedStep_ = step;
        gameObject()->SetActive(true);
    }

    void FixedUpdate() override {
        BattleScore* s = score.get();
        if (!s || s->steps == firedStep_) return;
        Vector3 pos = transform()->position();
        platform::RaycastHit hit;
        if (platform::Physics::Raycast(pos, heading, kBulletStep, hitMask, hit)) {
            if (auto* enemy = hit.collider->GetComponent<BattleEnemy>()) enemy->TakeHit(kBulletDamage);
            ++s->hits;
            gameObject()->SetActive(false);
            return;
        }
        transform()->SetPosition(pos + heading * kBulletStep);
        if (++steps == kBulletLifeSteps) gameObject()->SetActive(false);
    }

    static void Reflect(platform::TypeBuilder<BattleBullet>& r) {
        r.Order(10)
            .Field("heading", &BattleBullet::heading)
            .Field("steps", &BattleBullet::steps)
            .Field("hitMask", &BattleBullet::hitMask)
            .Field("score", &BattleBullet::score);
    }

private:
    int firedStep_ = -1;
};

}  // namespace game::battle
