/*
 * Runs the render module's registration first, then registers the two effect components under
 * their string names.
 */
#include "platform/fx/FxModule.h"

#include "platform/content/Reflection.h"
#include "platform/fx/CameraShake.h"
#include "platform/fx/OffScreenIndicator.h"
#include "platform/render/RenderModule.h"

namespace platform {

void RegisterFxModule() {
    RegisterRenderModule();
    RegisterType<CameraShake>("CameraShake");
    RegisterType<OffScreenIndicator>("OffScreenIndicator");
}

}  // namespace platform
