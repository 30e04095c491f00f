#pragma once
#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/RaycastHit.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace game {

class Enabler;

// A friendly bullet (units, emplacements, the player's weapons): damages the first enemy its
// look-ahead ray meets; anything else in its mask just stops it.
class BulletControllerPlayer : public platform::Component {
public:
    float bulletspeed = 1;
    float rayDis = 2;
    float damage = 100;
    platform::Ref<Enabler> hitEnabler;
    platform::Ref<Enabler> damageEnabler;
    platform::LayerMask layerMask;
    platform::RaycastHit hit;
    platform::Ref<platform::AudioSource> audioSource;
    std::shared_ptr<platform::AudioClip> audioClip;
    float soundVol = 1;

    void OnEnable() override;
    void FixedUpdate() override;

    static void Reflect(platform::TypeBuilder<BulletControllerPlayer>& r);
};

}  // namespace game
