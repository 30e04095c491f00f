#pragma once
#include <cstddef>
#include <vector>

#include "platform/scene/Component.h"

namespace game {

// Content mistakes that would only show much later in a level are reported when the component
// wakes, naming the component, its object and the list.
// Logs unless `have` equals `want`; returns whether it did.
bool ReportListLength(const platform::Component& owner, const char* list, size_t have, size_t want);
// Logs unless `have` is at least `want`; returns whether it did.
bool ReportListTooShort(const platform::Component& owner, const char* list, size_t have, size_t want);

// Logs unless every entry of `indices` is an index into a list of `size`; returns whether it did.
bool ReportBadIndices(const platform::Component& owner, const char* indexList, const std::vector<int>& indices,
                      const char* list, size_t size);

}  // namespace game
