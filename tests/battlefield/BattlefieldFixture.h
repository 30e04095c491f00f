#pragma once
// A small battlefield built in code: a running level with a GameManager and a wave count, and
// helpers for vehicles, foot units, pools and frames at a fixed frame time.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "game/GameModule.h"
#include "game/combat/BulletManagerEnemy.h"
#include "game/combat/BulletManagerSoldier.h"
#include "game/flow/AttackingState.h"
#include "game/flow/EnemySpawner.h"
#include "game/flow/GameManager.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/runtime/Debug.h"
#include "platform/runtime/Time.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/services/MemoryPrefsStore.h"
#include "platform/services/Prefs.h"

namespace battlefield_test {

using namespace platform;
using namespace game;

class BattlefieldTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        RegisterAllModules();
        PhysicsSettings::Get().Reset();
        Time::Reset();
        Debug::Clear();
        Input::Reset();
        Prefs::Install(std::make_unique<MemoryPrefsStore>());
        scene_ = std::make_unique<Scene>("Battlefield");
        Scene::SetActive(scene_.get());
        gameManager = Make("GameManager")->AddComponent<GameManager>();
        gameManager->mainGameIsRunning = true;
        GameObject* level = Make("Level");
        level->SetActive(false);
        spawner = level->AddComponent<EnemySpawner>();
        spawner->waveEnemyCount = {10};
        level->SetActive(true);
        Tick();
        spawner->SetEnabled(false);  // only its enemy count matters here
    }
    void TearDown() override {
        scene_->Clear();
        scene_.reset();
        Scene::SetActive(nullptr);
        Input::Reset();
        Time::Reset();
        Prefs::Install(nullptr);
    }

    GameObject* Make(const std::string& name, Vector3 position = {}, GameObject* parent = nullptr) {
        GameObject* go = scene_->CreateGameObject(name, parent ? parent->transform() : nullptr);
        go->transform()->SetPosition(position);
        return go;
    }
    // An inactive object, to build a template whose components wake together on activation.
    GameObject* MakeInactive(const std::string& name, Vector3 position = {}, GameObject* parent = nullptr) {
        GameObject* go = Make(name, position, parent);
        go->SetActive(false);
        return go;
    }
    // A pool of `count` idle bullets without behaviour: a shot shows up as an activation.
    template <class Pool>
    Pool* MakePool(const std::string& name, int count) {
        GameObject* holder = MakeInactive(name);
        auto* pool = holder->AddComponent<Pool>();
        for (int i = 0; i < count; ++i) pool->bullets.emplace_back(MakeInactive(name + std::to_string(i), {}, holder));
        holder->SetActive(true);
        return pool;
    }
    template <class Pool>
    static int Fired(const Pool& pool) {
        int n = 0;
        for (const auto& b : pool.bullets) n += b && b->activeSelf();
        return n;
    }
    // A solid box of the given tag, the size of a man.
    GameObject* MakeBody(const std::string& name, const std::string& tag, Vector3 position) {
        GameObject* go = Make(name, position);
        go->SetTag(tag);
        go->AddComponent<BoxCollider>()->size = {1, 2, 1};
        return go;
    }
    // An enemy that friendly sensors may tell to fight back.
    AttackingState* MakeEnemyTarget(const std::string& name, Vector3 position) {
        return MakeBody(name, "Enemy", position)->AddComponent<AttackingState>();
    }
    std::shared_ptr<AnimatorController> Controller(const std::string& json) {
        return ParseAnimatorController(nlohmann::json::parse(json), [](const std::string& p, const std::string& m) {
            ADD_FAILURE() << p << ": " << m;
        });
    }
    void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) Engine::Frame(kFrame);
    }
    void RunFor(float seconds) {
        float until = Time::time() + seconds;
        while (Time::time() < until - 1e-4f) Tick();
    }

    std::unique_ptr<Scene> scene_;
    GameManager* gameManager = nullptr;
    EnemySpawner* spawner = nullptr;
};

}  // namespace battlefield_test
