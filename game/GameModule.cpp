#include "game/GameModule.h"

#include "game/command/Rotator.h"
#include "platform/content/Reflection.h"

namespace game {

void RegisterGameModule() { platform::RegisterType<Rotator>("Rotator"); }

}  // namespace game
