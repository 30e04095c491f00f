#pragma once
#include "platform/content/Reflection.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"

namespace platform {

enum class LightType { Directional };
template <>
struct EnumNames<LightType> {
    static std::vector<std::pair<std::string, int>> Get() { return {{"Directional", 0}}; }
};

// A directional light: it shines along its transform's forward axis.
class Light : public Component {
public:
    LightType lightType = LightType::Directional;  // ("type" names the component in the content)
    Color color = Color::white();
    float intensity = 1.0f;
    bool shadows = true;

    Vector3 direction() const;

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(TypeBuilder<Light>& r);
};

}  // namespace platform
