#pragma once
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/RaycastHit.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"

namespace game {

class GameManager;

// The battle camera: the rig glides after a pan target that one finger drags over the ground,
// inside bounds the walls may tighten; two fingers or the mouse wheel zoom the lens inside its
// bounds; a weapon in use points where the camera looks.
class CamCam : public platform::Component {
public:
    static constexpr float kAimDistance = 200;

    bool isMoving = true;
    bool playerGunIsOn = false;
    bool playerRocketIsOn = false;
    platform::Ref<GameManager> gameManager;
    platform::Vector3 targetPosition;
    platform::Ref<platform::Transform> cameraHolder;
    float sensitivity = 0.1f;
    float smoothSpeed = 0.1f;
    platform::Vector3 lastMousePosition;
    platform::RaycastHit hit;
    platform::LayerMask layerMask1;
    platform::Ref<platform::Transform> playerGun;
    platform::Ref<platform::Transform> playerRocket;
    // Least x, greatest x, least z, greatest z of the pan target.
    std::vector<float> bounds{-1000, 1000, -1000, 1000};
    platform::Ref<platform::Transform> cameraStatesParent;
    // Least and greatest field of view the player may zoom to, degrees; without both, no zoom.
    std::vector<float> zoomBounds;
    // Degrees of field of view per wheel notch.
    float zoomStep = 2;

    void Awake() override;
    void Start() override;
    void Update() override;

    void MovingState(bool state) { isMoving = state; }

    static void Reflect(platform::TypeBuilder<CamCam>& r);

private:
    void SetCamera();
    // The lens the camera came with, for levels whose pose does not choose one.
    float defaultFieldOfView_ = 0;
    bool pressOnControl_ = false;  // the held press began over the UI
    // The lens as chosen by the pose or zoomed by the player; a tall screen widens it in the
    // camera itself (Camera.narrowestAspect).
    float wideFieldOfView_ = 0;
    float appliedWide_ = 0;  // what the lens was last set from
    void ApplyLens(bool always = false);
    void Pan();
    void Zoom();
    void Aim(platform::Transform* pivot);
};

}  // namespace game
