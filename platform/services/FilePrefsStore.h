#pragma once
#include <string>

#include "platform/services/Prefs.h"

namespace platform {

// Keeps the values as a JSON object in <folder>/prefs.json. A save replaces the file atomically
// (temporary file, fsync, rename, fsync of the folder), so a crash leaves the old or the new
// progress. A file that cannot be read is renamed to prefs.json.broken-<UTC time> and reported.
class FilePrefsStore : public PrefsStore {
public:
    static constexpr const char* kFileName = "prefs.json";

    explicit FilePrefsStore(std::string folder);
    PrefsLoad Load() override;
    std::string Save(const PrefsValues& values) override;

    const std::string& path() const { return path_; }

private:
    std::string folder_, path_;
    // Set when a broken file could not be moved aside: saving over it would destroy it.
    std::string refuseSaves_;
};

}  // namespace platform
