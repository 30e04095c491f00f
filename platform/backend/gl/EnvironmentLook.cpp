/*
 * Settles one camera's sky, fog and ambient values, taking each from the settings material if it
 * has that property and from a fallback if not. The fallbacks build on one another: zenith feeds
 * horizon, and horizon feeds fog, so the order of the steps matters.
 */
#include "platform/backend/gl/EnvironmentLook.h"

#include "platform/render/Camera.h"
#include "platform/render/Material.h"

namespace platform {
namespace {

// A null material is allowed and gives the fallback.
Color ColorOr(const Material* m, const char* property, const Color& fallback) {
    return m && m->HasProperty(property) ? m->GetColor(property) : fallback;
}

float FloatOr(const Material* m, const char* property, float fallback) {
    return m && m->HasProperty(property) ? m->GetFloat(property) : fallback;
}

}  // namespace

EnvironmentLook LookFor(const Camera& camera, const Material* settings, const RenderEnvironment& defaults) {
    EnvironmentLook look;
    look.zenith = ColorOr(settings, "_SkyColor", camera.backgroundColor);
    // Only a skybox camera gets a paler horizon; other clear modes keep one flat colour unless the
    // material sets _HorizonColor.
    Color lifted = camera.clearFlags == CameraClearFlags::Skybox
                       ? Color::Lerp(look.zenith, Color::white(), defaults.horizonLift)
                       : look.zenith;
    look.horizon = ColorOr(settings, "_HorizonColor", lifted);
    // Distant things fade into the horizon, so the ground meets the sky without a seam.
    look.fog = ColorOr(settings, "_FogColor", look.horizon);
    look.skyAmbient = ColorOr(settings, "_AmbientSky", Color::Lerp(defaults.skyAmbient, look.zenith, defaults.skyTint));
    look.groundAmbient = ColorOr(settings, "_AmbientGround", defaults.groundAmbient);
    look.fogStart = FloatOr(settings, "_FogStart", defaults.fogStart);
    look.fogEnd = FloatOr(settings, "_FogEnd", defaults.fogEnd);
    // An empty or reversed range, such as start 50 and end 50, turns fog off, as does an
    // orthographic camera.
    look.fogOn = defaults.fog && !camera.orthographic && look.fogEnd > look.fogStart;
    return look;
}

}  // namespace platform
