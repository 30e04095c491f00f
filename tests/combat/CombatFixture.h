#pragma once
// A small battlefield built in code: a GameManager, a wave spawner, and helpers for enemies,
// friendly units, pools and frames at a fixed frame time.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/GameModule.h"
#include "game/combat/Enabler.h"
#include "game/combat/HealthController.h"
#include "game/combat/HealthControllerEnemy.h"
#include "game/flow/EnemySpawner.h"
#include "game/flow/GameManager.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/runtime/Debug.h"
#include "platform/runtime/Time.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/services/MemoryPrefsStore.h"
#include "platform/services/Prefs.h"

namespace combat_test {

using namespace platform;
using namespace game;

// Counts its object's activations, to tell a fresh hand-out from a take-over.
class ActivationCounter : public Component {
public:
    int enables = 0;
    void OnEnable() override { ++enables; }
};

class CombatTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        RegisterAllModules();
        RegisterType<ActivationCounter>("ActivationCounter");
        PhysicsSettings::Get().Reset();
        Time::Reset();
        Debug::Clear();
        Prefs::Install(std::make_unique<MemoryPrefsStore>());
        scene_ = std::make_unique<Scene>("Combat");
        Scene::SetActive(scene_.get());
        gameManager = Make("GameManager")->AddComponent<GameManager>();
        gameManager->mainGameIsRunning = true;
        GameObject* level = Make("Level");
        level->SetActive(false);
        spawner = level->AddComponent<EnemySpawner>();
        spawner->waveEnemyCount = {10};
        level->SetActive(true);
        Tick();
        spawner->SetEnabled(false);  // only its count matters here, not its waves
        coinsAtStart = gameManager->coinCount;
    }
    void TearDown() override {
        scene_->Clear();
        scene_.reset();
        Scene::SetActive(nullptr);
        Time::Reset();
    }

    GameObject* Make(const std::string& name, Vector3 position = {}, GameObject* parent = nullptr) {
        GameObject* go = scene_->CreateGameObject(name, parent ? parent->transform() : nullptr);
        go->transform()->SetPosition(position);
        return go;
    }
    // A solid box of the given tag, the size of a man.
    GameObject* MakeBody(const std::string& name, const std::string& tag, Vector3 position) {
        GameObject* go = Make(name, position);
        go->SetTag(tag);
        go->AddComponent<BoxCollider>()->size = {1, 2, 1};
        return go;
    }
    HealthControllerEnemy* MakeEnemy(const std::string& name, Vector3 position = {}, int value = 5) {
        auto* h = MakeBody(name, "Enemy", position)->AddComponent<HealthControllerEnemy>();
        h->enemyValue = value;
        return h;
    }
    HealthController* MakeSoldier(const std::string& name, Vector3 position = {}) {
        return MakeBody(name, "Soldier", position)->AddComponent<HealthController>();
    }
    // A content-filled pool of `count` idle objects named Name0, Name1, ...
    Enabler* MakeEnabler(const std::string& name, int count) {
        GameObject* pool = Make(name + "Pool");
        pool->SetActive(false);
        auto* enabler = pool->AddComponent<Enabler>();
        for (int i = 0; i < count; ++i) {
            GameObject* item = Make(name + std::to_string(i), {}, pool);
            item->SetActive(false);
            enabler->objects.emplace_back(item);
        }
        pool->SetActive(true);
        return enabler;
    }
    std::vector<bool> ActiveStates(const Enabler& pool) const {
        std::vector<bool> out;
        for (const auto& o : pool.objects) out.push_back(o->activeSelf());
        return out;
    }
    void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) Engine::Frame(kFrame);
    }
    // Runs whole frames until `seconds` more of game time have passed.
    void RunFor(float seconds) {
        float until = Time::time() + seconds;
        while (Time::time() < until - 1e-4f) Tick();
    }
    // Runs frames until game time reaches `t`.
    void RunUntil(float t) {
        while (Time::time() < t - 1e-4f) Tick();
    }

    std::unique_ptr<Scene> scene_;
    GameManager* gameManager = nullptr;
    EnemySpawner* spawner = nullptr;
    int coinsAtStart = 0;
};

}  // namespace combat_test
