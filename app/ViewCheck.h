#pragma once
#include <string>

#include "platform/content/ContentError.h"

namespace roadhold {

// Whether every level keeps its fight where the player looks, read from the level files, the
// levels' roster and the battle camera's prefab, each fault named with its level file and path:
// - the last 40 m of every road lie inside the level's default view (its camera pose and lens at
//   the camera's narrowest aspect, the horizontal view a taller screen keeps);
// - every place where an enemy waits for a unit is at most one pan from that view: one drag
//   across a 1280 x 720 screen, inside the camera's pan bounds and walls. Helicopters and tower
//   gunners wait at their road's spawn point, jeeps roam between the flags of the level's
//   scenery, rocket troopers stop short of the base on their line from the spawn point.
platform::ContentErrors CheckViews(const std::string& contentDir);

}  // namespace roadhold
