#pragma once
#include "platform/audio/AudioSource.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/RaycastHit.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace game {

class Enabler;

// A shell from a ShellManager: flies until its look-ahead ray meets something, then sets off a
// near or a far explosion (by its distance to `player`) and lingers hidden for 2 s.
class TankShell : public platform::Component {
public:
    static constexpr float kNearDistance = 25;
    static constexpr float kLingerSeconds = 2;

    float bulletspeed = 1;
    float rayDis = 10;
    float damage = 100;
    platform::Ref<platform::Transform> player;
    platform::Ref<platform::GameObject> rocketModel;
    platform::Ref<Enabler> nearExplosions;
    platform::Ref<Enabler> farExplosions;
    platform::LayerMask layerMask;
    bool hitted = false;
    bool itHasSFX = false;
    platform::Ref<platform::AudioSource> audioSource;
    platform::RaycastHit hit;

    void OnEnable() override { hitted = false; }
    void FixedUpdate() override;
    void DisableIt();

    static void Reflect(platform::TypeBuilder<TankShell>& r);

private:
    void Impact();
};

}  // namespace game
