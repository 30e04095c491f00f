/*
 * Shared setup for the animation tests: an active scene with one object, "Unit", that carries an
 * EventLog. A test calls Animate to add an Animator with a controller parsed from JSON, advances
 * the engine with Frames or RunFor, then looks at the animator and the recorded calls. SetUp and
 * TearDown reset game time, so a time scale set by one test does not reach the next.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/animation/AnimationModule.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/content/Reflection.h"
#include "platform/runtime/Debug.h"
#include "platform/runtime/Time.h"
#include "platform/scene/CoreModule.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace platform::animationtest {

// Records the animation events it receives, with the game time they arrived at.
class EventLog : public Component {
public:
    struct Call {
        std::string method;
        float time;
        ScriptValue argument;
    };
    std::vector<Call> calls;

    void Shoot() { calls.push_back({"Shoot", Time::time(), {}}); }
    void Step(int foot) { calls.push_back({"Step", Time::time(), foot}); }
    void Aim(float angle) { calls.push_back({"Aim", Time::time(), angle}); }
    void Say(std::string line) { calls.push_back({"Say", Time::time(), line}); }
    int Count(const std::string& method) const {
        int n = 0;
        for (const Call& c : calls) n += c.method == method;
        return n;
    }

    // Animation events find their receiver by these names, so a method that is not listed here
    // cannot be called by an event.
    static void Reflect(TypeBuilder<EventLog>& r) {
        r.Method("Shoot", &EventLog::Shoot)
            .Method("Step", &EventLog::Step)
            .Method("Aim", &EventLog::Aim)
            .Method("Say", &EventLog::Say);
    }
};

inline std::shared_ptr<AnimatorController> Controller(const std::string& json) {
    std::string errors;
    auto c = ParseAnimatorController(nlohmann::json::parse(json), [&](const std::string& p, const std::string& m) {
        errors += p + ": " + m + "\n";
    });
    // A refused controller fails the test with all its messages but does not stop it, hence the
    // null check below.
    EXPECT_TRUE(c) << errors;
    // Warnings show this name as "animation:test", and several tests compare that text.
    if (c) c->name = "test";
    return c;
}

// An active scene stepped through whole engine frames, with an animated object "Unit".
class AnimatorTest : public ::testing::Test {
protected:
    // The types are registered before the first AddComponent, and the debug log is emptied because
    // tests count its lines.
    void SetUp() override {
        RegisterCoreModule();
        RegisterAnimationModule();
        RegisterType<EventLog>("EventLog");
        Time::Reset();
        Debug::Clear();
        scene = std::make_unique<Scene>("AnimationTest");
        Scene::SetActive(scene.get());
        unit = scene->CreateGameObject("Unit");
        log = unit->AddComponent<EventLog>();
    }
    void TearDown() override {
        scene.reset();
        Time::Reset();
    }

    Animator* Animate(const std::string& controllerJson, GameObject* on = nullptr) {
        auto* a = (on ? on : unit)->AddComponent<Animator>();
        a->controller = Controller(controllerJson);
        return a;
    }
    void Frames(int n, float frameTime = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) Engine::Frame(frameTime);
    }
    // Runs frames until `seconds` of game time have passed.
    void RunFor(float seconds, float frameTime = 1.0f / 60.0f) {
        // Measured in game time, so the time scale must be above zero for the loop to end. The
        // small tolerance keeps rounding in the summed steps from adding an extra frame.
        float end = Time::time() + seconds;
        while (Time::time() < end - 1e-5f) Engine::Frame(frameTime);
    }

    // Owns the objects and components, so unit and log are valid only until TearDown.
    std::unique_ptr<Scene> scene;
    GameObject* unit = nullptr;
    EventLog* log = nullptr;
};

}  // namespace platform::animationtest
