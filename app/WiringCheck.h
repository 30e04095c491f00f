#pragma once
#include <string>

#include "platform/content/ContentError.h"

namespace roadhold {

// Wiring faults that load cleanly and yet keep attacks from landing or showing, read from the
// content files themselves so each names its file and JSON path:
// - a health component with no bar or no hit flash wired;
// - a bullet pool carried under a moving body (its shots in flight would ride along), unless the
//   pool steps out into the world (WorldPool);
// - a friendly weapon whose ray mask takes in the layer of the player's base or of a trigger
//   volume on the player's side, which would stop the shot before it reaches an enemy.
platform::ContentErrors CheckWiring(const std::string& contentDir);

}  // namespace roadhold
