#pragma once
// A scene built in code and stepped at a fixed frame time, shared by the engine's tests.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/input/Input.h"
#include "platform/runtime/Debug.h"
#include "platform/runtime/Time.h"
#include "platform/scene/CoreModule.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"

namespace platform {

// What test components report, in call order: "Object.Hook".
inline std::vector<std::string>& CallLog() {
    static std::vector<std::string> lines;
    return lines;
}

inline void Note(const Component& c, std::string_view what) {
    CallLog().push_back(c.gameObject()->name() + "." + std::string(what));
}

// The calls logged so far whose hook is one of `hooks` (all when empty); clears the log.
inline std::vector<std::string> TakeCalls(std::vector<std::string_view> hooks = {}) {
    std::vector<std::string> out;
    for (const std::string& line : CallLog()) {
        std::string_view hook = std::string_view(line).substr(line.find('.') + 1);
        bool wanted = hooks.empty();
        for (std::string_view h : hooks) wanted = wanted || hook == h;
        if (wanted) out.push_back(line);
    }
    CallLog().clear();
    return out;
}

class SceneFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        RegisterCoreModule();
        Time::Reset();
        Debug::Clear();
        Input::Reset();
        CallLog().clear();
        scene_ = std::make_unique<Scene>("Test");
        Scene::SetActive(scene_.get());
    }
    void TearDown() override {
        scene_.reset();
        Scene::SetActive(nullptr);
        CallLog().clear();
    }

    Scene& scene() { return *scene_; }
    GameObject* Make(std::string name, GameObject* parent = nullptr) {
        return scene_->CreateGameObject(std::move(name), parent ? parent->transform() : nullptr);
    }
    template <class T>
    T* Spawn(std::string name, GameObject* parent = nullptr) {
        return Make(std::move(name), parent)->template AddComponent<T>();
    }
    // Runs whole frames of the engine, `dt` unscaled seconds each.
    void Tick(int frames = 1, float dt = kFrame) {
        for (int i = 0; i < frames; ++i) Engine::Frame(dt);
    }

    std::unique_ptr<Scene> scene_;
};

}  // namespace platform
