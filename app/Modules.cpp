#include "app/Modules.h"

#include "game/GameModule.h"
#include "platform/audio/AudioModule.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/render/RenderModule.h"
#include "platform/scene/CoreModule.h"

namespace roadhold {

void RegisterAllModules() {
    static bool done = false;
    if (done) return;
    done = true;
    platform::RegisterCoreModule();
    platform::RegisterPhysicsModule();
    platform::RegisterRenderModule();
    platform::RegisterAudioModule();
    game::RegisterGameModule();
}

}  // namespace roadhold
