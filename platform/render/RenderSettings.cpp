/*
 * Enters the component in its scene's RenderSystem while it is enabled; the last one entered is
 * the one drawn.
 */
#include "platform/render/RenderSettings.h"

#include "platform/render/Material.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/Scene.h"

namespace platform {

void RenderSettings::OnEnable() { scene()->GetSystem<RenderSystem>().Add(this); }

void RenderSettings::OnDisable() {
    // Null without a scene or render system: nothing to leave.
    if (RenderSystem* rs = RenderSystem::Of(scene())) rs->Remove(this);
}

void RenderSettings::Reflect(TypeBuilder<RenderSettings>& r) { r.Field("material", &RenderSettings::material); }

}  // namespace platform
