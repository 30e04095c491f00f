#include "game/command/CamCam.h"

#include <algorithm>
#include <cmath>

#include "game/command/CameraPose.h"
#include "game/flow/ContentChecks.h"
#include "game/flow/GameManager.h"
#include "platform/content/Reflection.h"
#include "platform/input/Input.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/runtime/Time.h"
#include "platform/scene/Scene.h"
#include "platform/ui/EventSystem.h"

namespace game {

using namespace platform;

namespace {

// Below the least gives the least, else above the greatest gives the greatest.
float Bound(float v, float least, float greatest) {
    // Walls can rewrite the limits during play. Testing the least first gives a defined result
    // even for crossed limits, where `std::clamp` requires them in order.
    if (v < least) return least;
    return v > greatest ? greatest : v;
}

}  // namespace

void CamCam::Awake() {
    gameManager = scene()->FindObjectOfType<GameManager>();
    ReportListLength(*this, "bounds", bounds.size(), 4);
    // Read here because `SetCamera`, called from `Start`, may overwrite the camera's own value.
    if (auto* camera = GetComponent<Camera>()) defaultFieldOfView_ = camera->fieldOfView;
}

void CamCam::Start() { SetCamera(); }

void CamCam::SetCamera() {
    int level = gameManager ? gameManager->currentLevel : 1;
    if (!cameraHolder || !cameraStatesParent || level < 1) return;
    auto poses = static_cast<size_t>(cameraStatesParent->childCount());
    if (ReportListTooShort(*this, "cameraStatesParent's pose children", poses, static_cast<size_t>(level))) return;
    Transform* pose = cameraStatesParent->GetChild(level - 1);
    cameraHolder->SetPositionAndRotation(pose->position(), pose->rotation());
    targetPosition = cameraHolder->position();
    const auto* lens = pose->GetComponent<CameraPose>();
    wideFieldOfView_ = lens ? lens->fieldOfView : defaultFieldOfView_;
    ApplyLens(true);
}

// Only a new lens or a zoom sets the camera's field of view; anything else may set it in between.
void CamCam::ApplyLens(bool always) {
    auto* camera = GetComponent<Camera>();
    if (!camera || wideFieldOfView_ <= 0 || (!always && wideFieldOfView_ == appliedWide_)) return;
    appliedWide_ = wideFieldOfView_;
    camera->fieldOfView = wideFieldOfView_;
}

void CamCam::Update() {
    if (gameManager && (gameManager->tutorial || gameManager->gameIsPaused)) return;
    if (Input::touchCount() <= 1 && isMoving) Pan();
    Zoom();
    ApplyLens();
    if (playerGunIsOn) Aim(playerGun.get());
    if (playerRocketIsOn) Aim(playerRocket.get());
}

void CamCam::Pan() {
    Vector2 pointer = Input::PointerPosition();
    Vector3 p(pointer.x, pointer.y, 0);
    if (Input::PointerDown()) {
        lastMousePosition = p;
        // A press on a card or a button is the UI's, whatever the card's state: a card the player
        // cannot afford or has locked must not drag the field away behind the base.
        EventSystem* ui = EventSystem::current();
        pressOnControl_ = ui && ui->IsPointerOverGameObject();
    }
    if (!cameraHolder) return;
    if (Input::PointerHeld() && !pressOnControl_ && bounds.size() >= 4) {
        Vector3 d = p - lastMousePosition;
        targetPosition.x = Bound(targetPosition.x - d.x * sensitivity, bounds[0], bounds[1]);
        targetPosition.z = Bound(targetPosition.z - d.y * sensitivity, bounds[2], bounds[3]);
        targetPosition.y = cameraHolder->position().y;
        lastMousePosition = p;
    }
    float t = std::clamp(Time::deltaTime() * smoothSpeed, 0.0f, 1.0f);
    Vector3 rig = cameraHolder->position();
    cameraHolder->SetPosition(rig + (targetPosition - rig) * t);
}

void CamCam::Zoom() {
    if (zoomBounds.size() < 2 || wideFieldOfView_ <= 0) return;
    float fov = wideFieldOfView_ - Input::mouseScrollDelta() * zoomStep;
    if (Input::touchCount() >= 2) {
        Touch a = Input::GetTouch(0), b = Input::GetTouch(1);
        float now = Vector2::Distance(a.position, b.position);
        float before = Vector2::Distance(a.position - a.deltaPosition, b.position - b.deltaPosition);
        // Spreading the fingers narrows the lens in proportion, as if the picture were stretched.
        if (now > 1 && before > 1) fov *= before / now;
    }
    // A level's own pose may lie outside the bounds; it stands until the player zooms.
    if (fov != wideFieldOfView_) wideFieldOfView_ = Bound(fov, zoomBounds[0], zoomBounds[1]);
}

void CamCam::Aim(Transform* pivot) {
    if (!pivot) return;
    Transform* self = transform();
    // With nothing in reach the weapon keeps its last rotation.
    if (!Physics::Raycast(self->position(), self->forward(), kAimDistance, layerMask1, hit)) return;
    // Measured from the pivot, not the camera, so that the weapon points at the very spot the
    // camera sees although it stands elsewhere.
    pivot->SetRotation(Quaternion::LookRotation(hit.point - pivot->position()));
}

void CamCam::Reflect(TypeBuilder<CamCam>& r) {
    r.Field("isMoving", &CamCam::isMoving)
        .Field("playerGunIsOn", &CamCam::playerGunIsOn)
        .Field("playerRocketIsOn", &CamCam::playerRocketIsOn)
        .Field("gameManager", &CamCam::gameManager)
        .Field("targetPosition", &CamCam::targetPosition)
        .Field("cameraHolder", &CamCam::cameraHolder)
        .Field("sensitivity", &CamCam::sensitivity)
        .Field("smoothSpeed", &CamCam::smoothSpeed)
        .Field("lastMousePosition", &CamCam::lastMousePosition)
        .Field("layerMask1", &CamCam::layerMask1)
        .Field("playerGun", &CamCam::playerGun)
        .Field("playerRocket", &CamCam::playerRocket)
        .Field("bounds", &CamCam::bounds)
        .Field("cameraStatesParent", &CamCam::cameraStatesParent)
        .Field("zoomBounds", &CamCam::zoomBounds)
        .Field("zoomStep", &CamCam::zoomStep)
        .Method("MovingState", &CamCam::MovingState);
}

}  // namespace game
