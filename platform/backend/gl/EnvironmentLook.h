#pragma once
#include "platform/backend/gl/RenderEnvironment.h"
#include "platform/math/Color.h"

namespace platform {

class Camera;
class Material;

// The sky, fog and ambient light one camera sees this frame: the scene's environment material
// where it sets a value, else the renderer's defaults around the camera's background colour.
struct EnvironmentLook {
    Color zenith, horizon, fog, skyAmbient, groundAmbient;
    float fogStart = 0, fogEnd = 0;
    bool fogOn = false;
};

EnvironmentLook LookFor(const Camera& camera, const Material* settings, const RenderEnvironment& defaults);

}  // namespace platform
