#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "platform/services/Prefs.h"

namespace platform {

// Keeps the values as a JSON object in <folder>/prefs.json. A save replaces the file atomically
// (temporary file, fsync, rename, fsync of the folder), so a crash leaves the old or the new
// progress. A file that cannot be read is renamed to prefs.json.broken-<UTC time> and reported.
// One copy of the game owns a folder at a time (an advisory lock on the folder, held while the
// store lives): two copies saving in turn would each overwrite the other's progress.
// Only a regular file of at most kMaxFileBytes is read: a larger one, a link to a device or a
// named pipe is kept aside like a broken file. Keys the game does not know are carried along,
// but at most kMaxOtherKeys of them: a file with more is kept aside whole (prefs.json.keys-<UTC
// time>) and the game's keys with the first kMaxOtherKeys others go on, so that saves stay small.
class FilePrefsStore : public PrefsStore {
public:
    static constexpr const char* kFileName = "prefs.json";
    // Some thousands of times what the game's own keys take.
    static constexpr size_t kMaxFileBytes = 1u << 20;
    static constexpr size_t kMaxOtherKeys = 256;
    using KeyFilter = std::function<bool(std::string_view)>;

    // `gameKey` tells the game's keys, which are always kept; without it every key is the game's.
    explicit FilePrefsStore(std::string folder, KeyFilter gameKey = {});
    ~FilePrefsStore() override;
    FilePrefsStore(const FilePrefsStore&) = delete;
    FilePrefsStore& operator=(const FilePrefsStore&) = delete;
    PrefsLoad Load() override;
    std::string Save(const PrefsValues& values) override;

    const std::string& path() const { return path_; }

private:
    // Takes the folder's lock if it is not held yet; returns the problem, empty when held or
    // when the folder does not exist yet (the first save creates and locks it).
    std::string Lock(bool& inUse);
    void RemoveLeftoverTemporaries();
    std::string SetAsideOtherKeys(PrefsValues& values);

    std::string folder_, path_;
    KeyFilter gameKey_;
    int lockFd_ = -1;
    unsigned saveCount_ = 0;
    // Set when a broken file could not be moved aside: saving over it would destroy it.
    std::string refuseSaves_;
};

}  // namespace platform
