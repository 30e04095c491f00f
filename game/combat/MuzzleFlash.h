#pragma once
#include "platform/content/Reflection.h"
#include "platform/math/Vector3.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"

namespace game {

// What a gun's muzzle shows when a shot leaves it: the flash, and the barrel (or the whole gun)
// kicked `kick` units back along its length, easing home over `recoverTime` seconds. The bullet
// pools fire it for every shot that leaves a muzzle carrying one.
class MuzzleFlash : public platform::Component {
public:
    platform::Ref<platform::ParticleSystem> flash;
    platform::Ref<platform::Transform> recoil;
    float kick = 0.3f;
    float recoverTime = 0.25f;

    void Fire();

    void Awake() override;
    void Update() override;

    // How far the recoiling part stands back from its rest now.
    float recoilOffset() const { return offset_; }

    static void Reflect(platform::TypeBuilder<MuzzleFlash>& r);

private:
    void PlaceRecoil();

    platform::Vector3 rest_;
    float offset_ = 0;
};

// Shows the shot at `muzzle` if it carries a flash; nothing otherwise.
void FireMuzzle(platform::Transform* muzzle);

}  // namespace game
