#pragma once
#include <memory>
#include <vector>

#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Ref.h"

namespace game {

using Renderers = std::vector<platform::Ref<platform::Renderer>>;

// How long a hit shows the white flash before the normal look comes back.
inline constexpr float kHitFlashSeconds = 0.1f;

// Gives every renderer of the list the same look.
inline void SetLook(const Renderers& renderes, const std::shared_ptr<platform::Material>& material) {
    for (const auto& r : renderes)
        if (r) r->SetMaterial(material);
}

}  // namespace game
