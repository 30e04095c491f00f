#include "game/command/LookAtCamera.h"

#include "platform/scene/Transform.h"

namespace game {

using namespace platform;

void LookAtCamera::Update() {
    // A template shared by every level cannot name the scene's camera; it faces the main one.
    if (!theCamera) theCamera = Camera::main();
    if (!theCamera) return;
    transform()->LookAt(theCamera->transform()->position());
}

void LookAtCamera::Reflect(TypeBuilder<LookAtCamera>& r) { r.Field("theCamera", &LookAtCamera::theCamera); }

}  // namespace game
