/*
 * Makes two component types known to the reflection system under their plain string names.
 */
#include "platform/scene/CoreModule.h"

#include "platform/content/Reflection.h"
#include "platform/scene/Transform.h"

namespace platform {

void RegisterCoreModule() {
    RegisterType<Component>("Component");
    RegisterType<Transform>("Transform");
}

}  // namespace platform
