/*
 * Builds a battle in a scene of its own, drives the engine through it in equal frames and judges
 * the tallies afterwards. Battle's constructor sets shared state (types, layer rules, clock,
 * input, active scene) before it makes objects, and its destructor clears part of that again, so
 * two battles must not be alive at once. Enemies, bullets and units are all given the one
 * BattleScore, which counters() copies out for CheckPlausible. The score has to exist before them,
 * and the bullet prefab before the units, which copy it as they wake.
 */
#pragma once
// The battle workload as a scene: set-up, the frame loop and the checks every run must pass.
#include <memory>
#include <string>
#include <vector>

#include "bench/battle/BattleBullet.h"
#include "bench/battle/BattleEnemy.h"
#include "bench/battle/BattleRules.h"
#include "bench/battle/BattleScore.h"
#include "bench/battle/BattleUnit.h"
#include "platform/content/Reflection.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/runtime/Time.h"
#include "platform/scene/CoreModule.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace game::battle {

// A plain copy that outlives the battle; the defaulted comparison lets two runs be compared field
// by field.
struct BattleCounters {
    int shots = 0, hits = 0, deaths = 0, enters = 0, exits = 0, frames = 0, steps = 0;
    bool operator==(const BattleCounters&) const = default;
};

// Runs again for each Battle built, so registering a type must bear repetition.
inline void RegisterBattleTypes() {
    platform::RegisterCoreModule();
    platform::RegisterPhysicsModule();
    platform::RegisterType<BattleScore>("BattleScore");
    platform::RegisterType<BattleEnemy>("BattleEnemy");
    platform::RegisterType<BattleUnit>("BattleUnit");
    platform::RegisterType<BattleBullet>("BattleBullet");
}

// The values index the name list in SetBattleLayers, and the bullet mask asks for "Enemy" by name,
// so the enum, the list and the mask must change together.
enum BattleLayer { kDefaultLayer = 0, kGroundLayer = 1, kEnemyLayer = 2, kSensorLayer = 3 };

// Only sensors and enemies meet: the ground, the enemies among themselves and the sensors among
// themselves are never tested.
inline void SetBattleLayers() {
    platform::PhysicsSettings& settings = platform::PhysicsSettings::Get();
    settings.Reset();
    settings.layers = {"Default", "Ground", "Enemy", "Sensor"};
    constexpr int kLayers = platform::PhysicsSettings::kLayerCount;
    // Starting b at a takes each pair once, a layer with itself included. The pair (2, 3) is left
    // to collide, while (2, 2) and (3, 3) are ignored.
    for (int a = 0; a < kLayers; ++a)
        for (int b = a; b < kLayers; ++b) {
            bool meet = (a == kEnemyLayer && b == kSensorLayer) || (a == kSensorLayer && b == kEnemyLayer);
            platform::Physics::IgnoreLayerCollision(a, b, !meet);
        }
}

// One battle of `enemies` enemies and a third as many units, built and ready for its first frame.
class Battle {
public:
    explicit Battle(int enemies) : enemies_(enemies), units_(UnitCount(enemies)) {
        RegisterBattleTypes();
        SetBattleLayers();
        // The clock and input start afresh, so an earlier battle in the same process does not
        // shift this one's steps.
        platform::Time::Reset();
        platform::Time::SetFixedDeltaTime(kFixedStep);
        platform::Input::Reset();
        platform::Scene::SetActive(scene_.get());
        score_ = scene_->CreateGameObject("Score")->AddComponent<BattleScore>();
        MakeGround();
        for (int j = 0; j < enemies_; ++j) MakeEnemy(j);
        platform::GameObject* bullet = MakeBulletPrefab();
        for (int u = 0; u < units_; ++u) MakeUnit(u, *bullet);
    }
    // The scene is emptied before the layer rules go back to their defaults, and the active scene
    // is unset only if it is still this one.
    ~Battle() {
        scene_->Clear();
        if (platform::Scene::active() == scene_.get()) platform::Scene::SetActive(nullptr);
        platform::PhysicsSettings::Get().Reset();
    }
    Battle(const Battle&) = delete;
    Battle& operator=(const Battle&) = delete;

    // Passes a constant frame time, not a measured one, so the course of the battle does not hang
    // on the machine's speed. Calls carry on where the last one stopped.
    void RunFrames(int frames) {
        for (int f = 0; f < frames; ++f) platform::Engine::Frame(kFrameTime);
    }

    // Filled by position: the order must match the fields of BattleCounters, and as all are ints
    // the compiler would not notice a swap.
    BattleCounters counters() const {
        const BattleScore& s = *score_;
        return {s.shots, s.hits, s.deaths, s.enters, s.exits, s.frames, s.steps};
    }
    int enemies() const { return enemies_; }
    int units() const { return units_; }
    platform::Scene& scene() { return *scene_; }

private:
    // Made inactive, filled in, then woken, as a prefab instance would be.
    platform::GameObject* MakeObject(platform::Scene& scene, const std::string& name, const Vector3& position,
                                     int layer) {
        platform::GameObject* go = scene.CreateGameObject(name);
        // Asleep while components are added: BattleUnit::Awake reads bulletPrefab and
        // crowdCapacity, and would leave the pool empty if it ran before MakeUnit had set them.
        go->SetActive(false);
        go->SetLayer(layer);
        go->transform()->SetPosition(position);
        return go;
    }

    void MakeGround() {
        constexpr float half = 400.0f;
        platform::GameObject* go = MakeObject(*scene_, "Ground", {0, 0, 0}, kGroundLayer);
        auto* mesh = go->AddComponent<platform::MeshCollider>();
        // Two triangles make a square 800 units wide. Both are wound so that the cross product of
        // their edges points up.
        mesh->SetMesh({{-half, 0, -half}, {half, 0, -half}, {half, 0, half}, {-half, 0, half}}, {0, 2, 1, 0, 3, 2});
        go->SetActive(true);
    }

    void MakeEnemy(int j) {
        // Enemy 4 of 60 lands on road 1 as the second of 20 there, so it starts one twentieth of
        // the way along.
        RoadPlace start = EnemyStart(j, enemies_);
        platform::GameObject* go = MakeObject(*scene_, "Enemy" + std::to_string(j), start.position, kEnemyLayer);
        auto* box = go->AddComponent<platform::BoxCollider>();
        box->size = {2, 2, 4};
        auto* body = go->AddComponent<platform::Rigidbody>();
        // BattleEnemy sets its own position every frame, so forces and gravity must not move the
        // body as well.
        body->isKinematic = true;
        body->useGravity = false;
        auto* enemy = go->AddComponent<BattleEnemy>();
        enemy->road = start.road;
        enemy->nextPoint = start.nextPoint;
        enemy->score = score_;
        go->SetActive(true);
    }

    // Stays inactive and in a separate scene, so clearing the battle scene does not remove it.
    platform::GameObject* MakeBulletPrefab() {
        platform::GameObject* go = MakeObject(*prefabs_, "Bullet", {0, kHeight, 0}, kDefaultLayer);
        auto* bullet = go->AddComponent<BattleBullet>();
        bullet->hitMask = platform::LayerMask::GetMask({"Enemy"});
        bullet->score = score_;
        return go;
    }

    void MakeUnit(int u, platform::GameObject& bulletPrefab) {
        platform::GameObject* go =
            MakeObject(*scene_, "Unit" + std::to_string(u), UnitPosition(u, units_), kSensorLayer);
        auto* sensor = go->AddComponent<platform::SphereCollider>();
        sensor->radius = kSensorRadius;
        sensor->isTrigger = true;
        auto* unit = go->AddComponent<BattleUnit>();
        unit->bulletPrefab = &bulletPrefab;
        unit->score = score_;
        unit->crowdCapacity = enemies_;
        // Waking makes the unit's 60 bullets. A bullet flies for at most 100 steps, in which a
        // unit fires about 14 times, so the ring comes round to a bullet only after it has gone
        // inactive.
        go->SetActive(true);
    }

    int enemies_ = 0, units_ = 0;
    // Declared before scene_ and so destroyed after it: the prefab outlasts the units that refer
    // to it.
    std::unique_ptr<platform::Scene> prefabs_ = std::make_unique<platform::Scene>("BattlePrefabs", true);
    std::unique_ptr<platform::Scene> scene_ = std::make_unique<platform::Scene>("Battle");
    BattleScore* score_ = nullptr;  // lives as long as the scene; no frame destroys it
};

// At most two shots every 15 steps (cooldowns of 8 and 7 steps), plus the first.
inline int MaxShots(int units, int steps) { return steps > 0 ? units * (1 + 2 * steps / 15) : 0; }

// Every rule a run of `frames` frames must satisfy; each broken rule is one line.
inline std::vector<std::string> CheckPlausible(const BattleCounters& c, int enemies, int frames) {
    // Gathers all broken rules instead of stopping at the first; an empty list is a pass.
    std::vector<std::string> broken;
    auto rule = [&](bool ok, const std::string& what) {
        if (!ok) broken.push_back(what);
    };
    // 3600 frames last 60 s, which at 0.02 s a step makes 3000 steps. Multiplying first keeps the
    // integer division from losing steps.
    int expectedSteps = frames * 5 / 6;
    int units = UnitCount(enemies);
    rule(c.frames == frames, std::to_string(c.frames) + " frames ran, not " + std::to_string(frames));
    rule(c.steps == expectedSteps,
         std::to_string(c.steps) + " physics steps ran, not " + std::to_string(expectedSteps));
    // Tiny battles break this and the next rule: with 2 enemies UnitCount gives 0 units, so nobody
    // shoots.
    rule(c.deaths > 0, "no enemy died");
    rule(c.hits > 0, "no bullet hit");
    // A bullet goes inactive on its first hit, so it scores at most once per shot.
    rule(c.hits <= c.shots, "more hits (" + std::to_string(c.hits) + ") than shots (" + std::to_string(c.shots) + ")");
    // 1000 hp at 25 a hit is 40 hits. An enemy that reaches the road's end gets its hp back
    // without a death, so hits may exceed 40 per death.
    rule(40 * c.deaths <= c.hits,
         std::to_string(c.deaths) + " deaths need 40 hits each, only " + std::to_string(c.hits) + " hits");
    // For 60 enemies and 3000 steps: 20 units times (1 + 400) is 8020 shots.
    rule(c.shots <= MaxShots(units, c.steps),
         std::to_string(c.shots) + " shots exceed the cooldown's limit of " + std::to_string(MaxShots(units, c.steps)));
    // Enemies still inside a sensor at the end have entered but not left.
    rule(c.exits <= c.enters,
         "more exit reports (" + std::to_string(c.exits) + ") than enter reports (" + std::to_string(c.enters) + ")");
    return broken;
}

}  // namespace game::battle
