#pragma once
#include "platform/math/Color.h"

namespace platform {

// The light around the scene that no component carries: ambient from sky and ground (the sky's
// partly the camera's background colour), the sky gradient of Skybox cameras (background at the
// zenith, lighter at the horizon), the fog (in the horizon's colour, so distant things fade into
// the sky) and the shadow map's reach.
struct RenderEnvironment {
    Color skyAmbient{0.55f, 0.62f, 0.72f, 1};
    Color groundAmbient{0.30f, 0.27f, 0.22f, 1};
    float skyTint = 0.5f;      // how much of the sky ambient is the camera's background colour
    float horizonLift = 0.3f;  // a Skybox camera's horizon: its background this far towards white
    bool fog = true;
    float fogStart = 60.0f;
    float fogEnd = 260.0f;
    float shadowDistance = 90.0f;  // shadows are drawn this far in front of the main camera
    float shadowStrength = 0.75f;
    int shadowMapSize = 2048;
};

}  // namespace platform
