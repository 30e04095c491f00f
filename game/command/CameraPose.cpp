/*
 * Registers the pose's field of view, which `CamCam` reads when it places the camera.
 */
#include "game/command/CameraPose.h"

#include "platform/content/Reflection.h"

namespace game {

void CameraPose::Reflect(platform::TypeBuilder<CameraPose>& r) { r.Field("fieldOfView", &CameraPose::fieldOfView); }

}  // namespace game
