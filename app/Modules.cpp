#include "app/Modules.h"

#include "game/GameModule.h"
#include "platform/scene/CoreModule.h"

namespace roadhold {

void RegisterAllModules() {
    static bool done = false;
    if (done) return;
    done = true;
    platform::RegisterCoreModule();
    game::RegisterGameModule();
}

}  // namespace roadhold
