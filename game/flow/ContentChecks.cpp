/*
 * Compares list sizes and indices and logs what does not fit. The checks change nothing and stop
 * nothing: they return true when they logged, and the caller decides what to do with that. Owner
 * builds the opening of each message, so all of them name the component in the same way.
 */
#include "game/flow/ContentChecks.h"

#include <string>

#include "platform/content/Reflection.h"
#include "platform/runtime/Debug.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Binding.h"

namespace game {

using namespace platform;

namespace {

std::string Owner(const Component& owner) {
    // A component without type information is still reported, under a general name.
    std::string type = owner.typeInfo() ? owner.typeInfo()->name : "component";
    return type + " on " + ObjectPath(owner.gameObject()) + ": ";
}

void Report(const Component& owner, const char* list, size_t have, const std::string& need) {
    Debug::LogError(Owner(owner) + list + " has " + std::to_string(have) + " entries, needs " + need);
}

}  // namespace

bool ReportListLength(const Component& owner, const char* list, size_t have, size_t want) {
    if (have == want) return false;
    Report(owner, list, have, std::to_string(want));
    return true;
}

bool ReportListTooShort(const Component& owner, const char* list, size_t have, size_t want) {
    if (have >= want) return false;
    Report(owner, list, have, "at least " + std::to_string(want));
    return true;
}

bool ReportBadIndices(const Component& owner, const char* indexList, const std::vector<int>& indices, const char* list,
                      size_t size) {
    // With a size of 3, entries 0 to 2 pass, while -1 or 3 is logged. An empty index list passes.
    for (size_t i = 0; i < indices.size(); ++i) {
        if (indices[i] >= 0 && static_cast<size_t>(indices[i]) < size) continue;
        Debug::LogError(Owner(owner) + indexList + "[" + std::to_string(i) + "] is " + std::to_string(indices[i]) +
                        ", but " + list + " has " + std::to_string(size) + " entries");
        // Stops at the first bad entry, so one call logs at most one line.
        return true;
    }
    return false;
}

}  // namespace game
