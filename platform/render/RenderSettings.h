#pragma once
#include <memory>

#include "platform/content/Reflection.h"
#include "platform/scene/Component.h"

namespace platform {

class Material;

// The light around a scene that no lamp gives: sky, horizon, fog and ambient colours and the fog's
// range, kept as properties of an "Environment" material so that whatever animates materials can
// animate the weather too. The most recently enabled one is drawn; a property the material lacks
// keeps the renderer's own default.
//   _SkyColor (the zenith, and the clear colour), _HorizonColor, _FogColor, _AmbientSky,
//   _AmbientGround (colours); _FogStart, _FogEnd (metres; end <= start turns the fog off).
class RenderSettings : public Component {
public:
    static constexpr const char* kShader = "Environment";

    std::shared_ptr<Material> material;

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(TypeBuilder<RenderSettings>& r);
};

}  // namespace platform
