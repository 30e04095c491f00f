#pragma once
#include "game/combat/HitFlash.h"
#include "game/enemies/WheelSpin.h"
#include "platform/math/Vector3.h"
#include "platform/physics/ForceMode.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/Coroutine.h"
#include "platform/runtime/Time.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace game {

// Sinks the wreck straight down to `disappearHeight` at 5 units per second, then puts it away.
template <class Wreck>
platform::Coroutine DisappearIt(Wreck& w) {
    platform::Transform* t = w.transform();
    platform::Vector3 goal = t->position();
    goal.y = w.disappearHeight;
    while (platform::Vector3::Distance(t->position(), goal) > 0.5f) {
        t->SetPosition(platform::Vector3::MoveTowards(t->position(), goal, 5 * platform::Time::deltaTime()));
        co_await platform::NextFrame();
    }
    w.gameObject()->SetActive(false);
}

// A wreck's wheels stand and raise no more dust, however it is thrown.
inline void StopWheels(platform::GameObject& wreck) {
    if (auto* wheels = wreck.GetComponent<WheelSpin>()) wheels->SetEnabled(false);
}

// The end of a vehicle (or of the anti-tank unit): thrown up and spun away from its killer,
// burned, set on fire, then sunk into the ground.
template <class Wreck>
platform::Coroutine Die(Wreck& w) {
    if (w.explosionParticle) w.explosionParticle->SetActive(true);
    platform::Vector3 axis;
    platform::Transform* attacker = w.healthController ? w.healthController->attacker.get() : nullptr;
    if (attacker) {
        platform::Vector3 d = attacker->position() - w.transform()->position();
        if (d.magnitude() > 1e-5f) axis = d.normalized();
    }
    if (w.rb) {
        w.rb->isKinematic = false;
        w.rb->AddForce(platform::Vector3(0, w.force, 0), platform::ForceMode::Impulse);
        w.rb->AddTorque(axis * w.torqueForce, platform::ForceMode::Impulse);
    }
    w.gameObject()->SetTag("Untagged");
    StopWheels(*w.gameObject());
    co_await platform::WaitSeconds(0.1f);
    SetLook(w.thisRenderer, w.burnedMat);
    co_await platform::WaitSeconds(0.5f);
    if (w.fireParticle) w.fireParticle->SetActive(true);
    co_await platform::WaitSeconds(0.75f);
    if (w.rb) w.rb->isKinematic = true;
    w.StartCoroutine(DisappearIt(w));
}

}  // namespace game
