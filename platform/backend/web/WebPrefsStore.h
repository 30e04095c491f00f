#pragma once
#include <string>

#include "platform/services/FilePrefsStore.h"

namespace platform {

// Saved progress in the browser: the file store in a folder the page mounts on IndexedDB. The
// page reads IndexedDB into the folder before the game starts; every save is written to
// IndexedDB at once, in one transaction, so closing the tab keeps everything saved before.
class WebPrefsStore : public PrefsStore {
public:
    explicit WebPrefsStore(std::string folder) : files_(std::move(folder)) {}
    PrefsLoad Load() override { return files_.Load(); }
    std::string Save(const PrefsValues& values) override;

private:
    FilePrefsStore files_;
};

}  // namespace platform
