/*
 * Turns a contact with a wall into a pan limit: the wall's index picks one entry of the camera's
 * `bounds`, which takes the current pan target and limits later drags.
 */
#include "game/command/CameraHolder.h"

#include <string>

#include "game/command/CamCam.h"
#include "game/command/WallState.h"
#include "platform/content/Reflection.h"
#include "platform/runtime/Debug.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Binding.h"

namespace game {

using namespace platform;

void CameraHolder::OnTriggerEnter(Collider& other) {
    GameObject* wall = other.gameObject();
    if (!wall->CompareTag("Wall") || !camCam) return;
    auto* state = wall->GetComponent<WallState>();
    if (!state) return;
    // The index is checked before it is used; a bad one leaves the bounds as they were and the
    // wall active.
    if (state->whichWall < 0 || static_cast<size_t>(state->whichWall) >= camCam->bounds.size()) {
        Debug::LogError("WallState on " + ObjectPath(wall) + ": whichWall is " + std::to_string(state->whichWall) +
                        ", needs 0 to 3 (least x, greatest x, least z, greatest z)");
        return;
    }
    int k = state->whichWall;
    // Entries 0 and 1 limit x, 2 and 3 limit z: wall 1 met at target x 40 makes 40 the greatest x.
    camCam->bounds[static_cast<size_t>(k)] = k < 2 ? camCam->targetPosition.x : camCam->targetPosition.z;
    // Each wall acts once.
    wall->SetActive(false);
}

void CameraHolder::Reflect(TypeBuilder<CameraHolder>& r) { r.Field("camCam", &CameraHolder::camCam); }

}  // namespace game
