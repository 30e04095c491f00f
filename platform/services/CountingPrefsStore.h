#pragma once
#include <memory>

#include "platform/services/Prefs.h"

namespace platform {

// Keeps the game's store where it always is and counts the saves, so a scenario can tell a
// write that was saved from one that only lives in memory.
class CountingPrefsStore : public PrefsStore {
public:
    explicit CountingPrefsStore(std::unique_ptr<PrefsStore> inner) : inner_(std::move(inner)) {}

    PrefsLoad Load() override { return inner_->Load(); }
    std::string Save(const PrefsValues& values) override {
        ++saves_;
        return inner_->Save(values);
    }

    int saves() const { return saves_; }
    // Counts from here on: the saves that set up a run are not the game's.
    void RestartCount() { saves_ = 0; }
    // Whether what a fresh start would read equals `memory`.
    bool Holds(const PrefsValues& memory) { return inner_->Load().values == memory; }

private:
    std::unique_ptr<PrefsStore> inner_;
    int saves_ = 0;
};

}  // namespace platform
