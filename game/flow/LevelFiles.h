#pragma once

namespace game {

// The game scene's "levels" section: every level is a small file of its own (content/levels/N.json)
// that becomes the level root /LevelN and its entries of GameManager's per-level lists before any
// component wakes. Registered with the game module.
void RegisterLevelFiles();

}  // namespace game
