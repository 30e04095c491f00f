#pragma once
#include <string>

#include "platform/content/ContentError.h"

namespace platform {
class ContentDatabase;
}

namespace game {

// The game scene's "levels" section: every level is a small file of its own (content/levels/N.json)
// that becomes the level root /LevelN and its entries of GameManager's per-level lists before any
// component wakes. Registered with the game module.
void RegisterLevelFiles();

// The game scene whose "levels" section the level files fill.
inline constexpr const char* kLevelsScene = "scenes/game.json";

// The checker's errors of one level file's `text`, read as level `number` against the shared
// settings of `db`'s game scene, with the level's file and JSON paths: what the whole content's
// check says of that file, but for the references from the level into the game scene, which is
// not built (the level editor checks every change with it).
platform::ContentErrors CheckLevelText(platform::ContentDatabase& db, const std::string& text, int number);

}  // namespace game
