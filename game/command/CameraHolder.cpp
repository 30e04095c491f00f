#include "game/command/CameraHolder.h"

#include "game/command/CamCam.h"
#include "game/command/WallState.h"
#include "platform/content/Reflection.h"
#include "platform/scene/GameObject.h"

namespace game {

using namespace platform;

void CameraHolder::OnTriggerEnter(Collider& other) {
    GameObject* wall = other.gameObject();
    if (!wall->CompareTag("Wall") || !camCam) return;
    auto* state = wall->GetComponent<WallState>();
    if (!state || state->whichWall < 0 || static_cast<size_t>(state->whichWall) >= camCam->bounds.size()) return;
    int k = state->whichWall;
    camCam->bounds[static_cast<size_t>(k)] = k < 2 ? camCam->targetPosition.x : camCam->targetPosition.z;
    // Each wall acts once.
    wall->SetActive(false);
}

void CameraHolder::Reflect(TypeBuilder<CameraHolder>& r) { r.Field("camCam", &CameraHolder::camCam); }

}  // namespace game
