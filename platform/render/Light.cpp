/*
 * Keeps a light listed in its scene's RenderSystem from enabling to disabling, and reads its
 * direction from the transform at each call.
 */
#include "platform/render/Light.h"

#include "platform/content/Reflection.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/GameObject.h"

namespace platform {

Vector3 Light::direction() const { return transform()->forward(); }

void Light::OnEnable() { scene()->GetSystem<RenderSystem>().Add(this); }

void Light::OnDisable() {
    // A null result means there is no list to leave.
    if (RenderSystem* rs = RenderSystem::Of(scene())) rs->Remove(this);
}

void Light::Reflect(TypeBuilder<Light>& r) {
    r.Field("lightType", &Light::lightType);
    r.Field("color", &Light::color);
    r.Field("intensity", &Light::intensity);
    r.Field("shadows", &Light::shadows);
}

}  // namespace platform
