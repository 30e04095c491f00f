#pragma once
// A game scene built in code: an in-memory store, recorded analytics and the game's types.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/GameModule.h"
#include "game/flow/GameManager.h"
#include "platform/services/Analytics.h"
#include "platform/services/MemoryPrefsStore.h"
#include "platform/services/Prefs.h"
#include "platform/services/RecordingAnalytics.h"
#include "platform/ui/Text.h"
#include "support/SceneFixture.h"

namespace game {

class FlowFixture : public platform::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        RegisterAllModules();
        InstallStore({});
        auto recorder = std::make_unique<platform::RecordingAnalytics>();
        analytics_ = recorder.get();
        platform::Analytics::Install(std::move(recorder));
    }
    void TearDown() override {
        SceneFixture::TearDown();
        platform::Analytics::Install(nullptr);
        platform::Prefs::Install(nullptr);
    }

    // Replaces the store with one that already holds `saved`.
    platform::MemoryPrefsStore& InstallStore(platform::PrefsValues saved) {
        auto store = std::make_unique<platform::MemoryPrefsStore>(std::move(saved));
        store_ = store.get();
        platform::Prefs::Install(std::move(store));
        return *store_;
    }

    platform::Text* Label(const std::string& name) { return Spawn<platform::Text>(name); }
    platform::GameObject* Hidden(const std::string& name, platform::GameObject* parent = nullptr) {
        platform::GameObject* go = Make(name, parent);
        go->SetActive(false);
        return go;
    }
    // Runs frames until `seconds` of scaled time have passed (at least one frame).
    void RunFor(float seconds) {
        float end = platform::Time::time() + seconds;
        do Tick();
        while (platform::Time::time() < end);
    }

    platform::MemoryPrefsStore* store_ = nullptr;
    platform::RecordingAnalytics* analytics_ = nullptr;
};

}  // namespace game
