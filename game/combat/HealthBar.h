#pragma once
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"

namespace game {

// Turns a unit's floating bar towards its camera. Units and enemies are cloned from templates
// that cannot name the battle camera, so a bar without one faces the main camera.
inline void FaceCamera(const platform::Ref<platform::GameObject>& healthCanvas,
                       const platform::Ref<platform::Camera>& gameCamera) {
    if (!healthCanvas) return;
    const platform::Camera* camera = gameCamera ? gameCamera.get() : platform::Camera::main();
    if (camera) healthCanvas->transform()->LookAt(camera->transform()->position());
}

}  // namespace game
