#pragma once
#include <algorithm>
#include <vector>

#include "bench/battle/BattleBullet.h"
#include "bench/battle/BattleEnemy.h"
#include "bench/battle/BattleRules.h"
#include "bench/battle/BattleScore.h"
#include "platform/content/Reflection.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"

namespace game::battle {

// A friendly unit that stands still, keeps the enemies its sensor reports in the order they came
// in, locks on to one and fires pooled bullets at it on a cooldown.
class BattleUnit : public platform::Component {
public:
    platform::Ref<platform::GameObject> bulletPrefab;
    platform::Ref<BattleScore> score;
    int cooldownMs = 0;
    int nextBullet = 0;
    // Room for this many enemies in the sensor, so a crowd at a road's head does not grow the list
    // mid-battle.
    int crowdCapacity = 64;

    // The pool is made when the unit wakes, before the battle's clock starts.
    void Awake() override {
        platform::GameObject* prefab = bulletPrefab.get();
        if (!prefab) return;
        pool_.reserve(kPoolSize);
        for (int i = 0; i < kPoolSize; ++i)
            pool_.emplace_back(scene()->Instantiate(*prefab)->GetComponent<BattleBullet>());
        inside_.reserve(static_cast<size_t>(std::max(crowdCapacity, 0)));
    }

    void OnTriggerEnter(platform::Collider& other) override {
        auto* enemy = other.GetComponent<BattleEnemy>();
        if (!enemy) return;
        if (BattleScore* s = score.get()) ++s->enters;
        inside_.emplace_back(enemy);
        if (!target_) Lock(enemy);
    }

    // Leaving the sensor does not drop the lock: the keep range is wider than the sensor.
    void OnTriggerExit(platform::Collider& other) override {
        auto* enemy = other.GetComponent<BattleEnemy>();
        if (!enemy) return;
        if (BattleScore* s = score.get()) ++s->exits;
        auto it = std::find_if(inside_.begin(), inside_.end(),
                               [&](const platform::Ref<BattleEnemy>& e) { return e.id() == enemy->id(); });
        if (it != inside_.end()) inside_.erase(it);
    }

    void FixedUpdate() override {
        if (cooldownMs > 0) cooldownMs -= kStepMs;
        Vector3 pos = transform()->position();
        BattleEnemy* target = target_.get();
        if (target && (target->life != targetLife_ || !InRange(*target, pos))) target = nullptr;
        if (!target) {
            target = FirstInRange(pos);
            Lock(target);
        }
        if (!target || cooldownMs > 0) return;
        BattleScore* s = score.get();
        if (!s || pool_.empty()) return;
        Vector3 heading = (target->transform()->position() - pos).normalized();
        if (BattleBullet* bullet = pool_[static_cast<size_t>(nextBullet)].get()) bullet->Fire(pos, heading, s->steps);
        nextBullet = (nextBullet + 1) % static_cast<int>(pool_.size());
        ++s->shots;
        cooldownMs += kCooldownMs;
    }

    static void Reflect(platform::TypeBuilder<BattleUnit>& r) {
        r.Field("bulletPrefab", &BattleUnit::bulletPrefab)
            .Field("score", &BattleUnit::score)
            .Field("cooldownMs", &BattleUnit::cooldownMs)
            .Field("nextBullet", &BattleUnit::nextBullet)
            .Field("crowdCapacity", &BattleUnit::crowdCapacity);
    }

private:
    static bool InRange(const BattleEnemy& e, const Vector3& pos) {
        return Vector3::Distance(e.transform()->position(), pos) <= kKeepRange;
    }

    BattleEnemy* FirstInRange(const Vector3& pos) const {
        for (const auto& ref : inside_)
            if (BattleEnemy* e = ref.get(); e && InRange(*e, pos)) return e;
        return nullptr;
    }

    void Lock(BattleEnemy* enemy) {
        target_ = enemy;
        if (enemy) targetLife_ = enemy->life;
    }

    std::vector<platform::Ref<BattleBullet>> pool_;
    std::vector<platform::Ref<BattleEnemy>> inside_;
    platform::Ref<BattleEnemy> target_;
    int targetLife_ = 0;
};

}  // namespace game::battle
