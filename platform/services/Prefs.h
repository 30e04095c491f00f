#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

using PrefsValues = std::map<std::string, std::int32_t, std::less<>>;

struct PrefsLoad {
    PrefsValues values;
    std::string problem;  // empty when the store read cleanly (or did not exist yet)
    // Another copy of the game writes this store: this one must not run on it.
    bool inUse = false;
};

// Where the key-value store is kept between runs.
class PrefsStore {
public:
    virtual ~PrefsStore() = default;
    virtual PrefsLoad Load() = 0;
    // Makes `values` durable; returns what went wrong, empty on success.
    virtual std::string Save(const PrefsValues& values) = 0;
};

// The persistent key-value store of 32-bit integers the game keeps its progress in.
// Writes take effect at once for every later read; Save makes them durable.
class Prefs {
public:
    static std::int32_t GetInt(std::string_view key) { return GetInt(key, 0); }
    static std::int32_t GetInt(std::string_view key, std::int32_t defaultValue);
    static void SetInt(std::string_view key, std::int32_t value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Returns whether the values are now durable; a failure is also logged (once per cause).
    // Inside a Batch the save is held back until the batch ends.
    static bool Save();

    // While one lives, saves are held back; when the outermost ends, one save makes every write
    // durable together. An operation that writes several keys in turn (a win's next level and its
    // reward) then never leaves only some of them on the disk, while every write still shows at
    // once to later reads in its own order.
    class Batch {
    public:
        Batch();
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
    };

    // Start-up: replaces the store and reads the values kept in it. Until then an in-memory
    // store is used.
    static void Install(std::unique_ptr<PrefsStore> store);
    static PrefsStore& store();
    // What was wrong with the store when it was installed, empty if nothing.
    static const std::string& loadProblem();
    // Whether another running copy of the game owns the store (loadProblem says which).
    static bool storeInUse();
    static const PrefsValues& values();
};

}  // namespace platform
