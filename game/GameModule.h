#pragma once

namespace game {

// Registers every game component type.
void RegisterGameModule();

// Registers every engine module and then the game's types, once: what the game and the tests
// that load game content need before any content is read.
void RegisterAllModules();

}  // namespace game
