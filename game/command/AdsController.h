#pragma once
#include "platform/content/Reflection.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/runtime/Coroutine.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"

namespace game {

class GameManager;
class PlayerGun;

// A keyboard-and-mouse rig for recording the gun in action: "1" sinks the hand away and swings
// the gun model in before buying the gun, "2" hands it back and brings the hand up again; the
// middle mouse button fires, and the gun model recoils and settles.
class AdsController : public platform::Component {
public:
    static constexpr float kSwingDegrees = -65;
    static constexpr float kHandLow = -3000;

    platform::Ref<platform::Transform> adGun;
    platform::Ref<platform::Transform> cardsParent;
    float cardSpeed = 1;
    float gunSpped = 1;
    platform::Ref<GameManager> gameManager;
    platform::Ref<PlayerGun> playerGunScript;
    platform::Vector3 cardParentFirstPos;
    platform::Ref<platform::Transform> gunTransform;
    float kickbackDistance = 0.1f;
    float kickbackRotation = 5;
    float recoverySpeed = 5;
    platform::Vector3 originalPosition;
    platform::Quaternion originalRotation;

    void Start() override;
    void Update() override;

    void ApplyKickback();
    platform::Coroutine AppearGun();
    platform::Coroutine DisappearGun();

    static void Reflect(platform::TypeBuilder<AdsController>& r);
};

}  // namespace game
