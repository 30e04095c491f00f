#include "platform/backend/web/WebPrefsStore.h"

#include <emscripten.h>

namespace platform {

std::string WebPrefsStore::Save(const PrefsValues& values) {
    std::string problem = files_.Save(values);
    // web/pre.js: copies the folder to IndexedDB, one save at a time.
    if (problem.empty()) EM_ASM({ Module.roadholdSyncStore(); });
    return problem;
}

}  // namespace platform
