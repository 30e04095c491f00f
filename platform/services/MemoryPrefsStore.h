#pragma once
#include "platform/services/Prefs.h"

namespace platform {

// Keeps the "durable" values in memory: tests see what was saved and how often.
class MemoryPrefsStore : public PrefsStore {
public:
    MemoryPrefsStore() = default;
    explicit MemoryPrefsStore(PrefsValues saved) : saved_(std::move(saved)) {}

    PrefsLoad Load() override { return {saved_, {}}; }
    std::string Save(const PrefsValues& values) override {
        saved_ = values;
        ++saveCount_;
        return {};
    }

    const PrefsValues& saved() const { return saved_; }
    int saveCount() const { return saveCount_; }

private:
    PrefsValues saved_;
    int saveCount_ = 0;
};

}  // namespace platform
