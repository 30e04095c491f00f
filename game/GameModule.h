#pragma once

namespace game {

// Registers every game component type.
void RegisterGameModule();

}  // namespace game
