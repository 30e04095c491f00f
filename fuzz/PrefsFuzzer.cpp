// The saved progress file on hostile bytes: it loads, or it is moved aside with a message.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzFolder.h"
#include "platform/services/FilePrefsStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::Clear();
    const std::string& dir = fuzzing::Folder();
    fuzzing::Write(dir + "/prefs.json", reinterpret_cast<const char*>(data), size);
    platform::PrefsValues loaded;
    {
        platform::FilePrefsStore store(dir);
        platform::PrefsLoad load = store.Load();
        if (!load.problem.empty()) return 0;
        loaded = load.values;
        if (!store.Save(loaded).empty()) std::abort();
    }
    // Whatever loaded is saved and read back unchanged.
    platform::FilePrefsStore again(dir);
    platform::PrefsLoad reread = again.Load();
    if (!reread.problem.empty() || reread.values != loaded) std::abort();
    return 0;
}
