#pragma once
#include <optional>
#include <string>

#include "app/ScriptPath.h"

namespace roadhold {

// Selectors that read the engine's services rather than the scene (docs/scenario-scripts.md):
//   Mixer.GROUP | Analytics.count | Analytics.last.F | Analytics[i].F | Notifications.count |
//   Notifications.last.F | Notifications[i].F | prefs.has.KEY | Prefs.saves |
//   Prefs.diskEqualsMemory | SEL.mesh.vertexCount | SEL.mesh.triangleCount
// nullopt when the selector is none of these.
std::optional<Cursor> ResolveService(const std::string& selector);

}  // namespace roadhold
