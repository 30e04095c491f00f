#pragma once
#include "platform/audio/AudioSource.h"
#include "platform/content/Reflection.h"
#include "platform/math/Vector3.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"

namespace game {

class GameManager;

// A fixed flame thrower: while its sensor holds a living enemy and the level runs, the flame
// and its roar stay on and a burst of the flame volume goes out every `shootTime` seconds.
class FlameThrower : public platform::Component {
public:
    static constexpr float kTurnRate = 10;
    static constexpr float kRestRate = 5;

    float shootDelta = 0;
    float shootTime = 0.15f;
    bool engaged = false;
    bool flameisOn = false;
    bool hasTarget = false;
    platform::Vector3 targetDir;
    platform::Ref<platform::GameObject> damager;
    platform::Ref<platform::Transform> gun;
    platform::Ref<platform::ParticleSystem> flameParticle;
    platform::Ref<platform::AudioSource> audioSource1;
    platform::Ref<GameManager> gameManager;
    platform::Ref<platform::Transform> shootingTarget;

    void Awake() override;
    void Update() override;

    void SetTarget(platform::Transform* enemy);

    static void Reflect(platform::TypeBuilder<FlameThrower>& r);
};

}  // namespace game
