/*
 * Keeps the preference values in memory and writes them out as a whole through the installed
 * store. Changes touch only the map in the shared state; they reach the store on Save(), or when
 * the outermost Batch ends if a save was requested inside it. Install() replaces the values with
 * what the new store loads, so unsaved changes are lost.
 */
#include "platform/services/Prefs.h"

#include "platform/runtime/Debug.h"
#include "platform/services/MemoryPrefsStore.h"

namespace platform {
namespace {

struct PrefsState {
    std::unique_ptr<PrefsStore> store = std::make_unique<MemoryPrefsStore>();
    PrefsValues values;
    std::string loadProblem;
    bool inUse = false;
    std::string lastSaveError;
    int batchDepth = 0;
    bool savePending = false;
};

PrefsState& S() {
    static PrefsState s;
    return s;
}

}  // namespace

std::int32_t Prefs::GetInt(std::string_view key, std::int32_t defaultValue) {
    auto it = S().values.find(key);
    return it == S().values.end() ? defaultValue : it->second;
}

void Prefs::SetInt(std::string_view key, std::int32_t value) {
    auto it = S().values.find(key);
    if (it == S().values.end())
        S().values.emplace(std::string(key), value);
    else
        it->second = value;
}

bool Prefs::HasKey(std::string_view key) { return S().values.find(key) != S().values.end(); }

void Prefs::DeleteKey(std::string_view key) {
    auto it = S().values.find(key);
    if (it != S().values.end()) S().values.erase(it);
}

void Prefs::DeleteAll() { S().values.clear(); }

bool Prefs::Save() {
    PrefsState& s = S();
    if (s.batchDepth > 0) {
        s.savePending = true;
        // True here means only that the save was deferred; if it fails later, the error is logged
        // and not returned.
        return true;
    }
    std::string error = s.store->Save(s.values);
    // A store that keeps failing (full disk, read-only folder) is reported once, not every save.
    if (!error.empty() && error != s.lastSaveError) Debug::LogError(error);
    s.lastSaveError = error;
    return error.empty();
}

Prefs::Batch::Batch() { ++S().batchDepth; }

Prefs::Batch::~Batch() {
    PrefsState& s = S();
    // With two nested batches the inner destructor brings the depth to 1 and leaves the pending
    // save to the outer one, whose Save() then sees depth 0 and writes.
    if (--s.batchDepth > 0 || !s.savePending) return;
    s.savePending = false;
    Save();
}

void Prefs::Install(std::unique_ptr<PrefsStore> store) {
    PrefsState& s = S();
    s.store = store ? std::move(store) : std::make_unique<MemoryPrefsStore>();
    PrefsLoad loaded = s.store->Load();
    s.values = std::move(loaded.values);
    s.loadProblem = std::move(loaded.problem);
    s.inUse = loaded.inUse;
    // Lets the new store's first failure be logged even if its text equals the old store's.
    s.lastSaveError.clear();
}

PrefsStore& Prefs::store() { return *S().store; }
const std::string& Prefs::loadProblem() { return S().loadProblem; }
bool Prefs::storeInUse() { return S().inUse; }
const PrefsValues& Prefs::values() { return S().values; }

}  // namespace platform
