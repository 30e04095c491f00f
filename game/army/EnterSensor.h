#pragma once
#include "game/flow/AttackingState.h"
#include "platform/content/Reflection.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"

namespace game {

// A unit's trigger volume that hands the first enemy to walk in to the unit, tells that enemy
// to fight back, and goes quiet until the unit lets the target go.
template <class Controller, bool kIgnoresWhileEngaged>
class EnterSensor : public platform::Component {
public:
    platform::Ref<platform::Collider> thisCollider;
    platform::Ref<Controller> controller;

    void Awake() override { thisCollider = GetComponent<platform::Collider>(); }

    void OnTriggerEnter(platform::Collider& other) override {
        platform::GameObject* enemy = other.gameObject();
        if (!enemy->CompareTag("Enemy") || !controller) return;
        if (kIgnoresWhileEngaged && controller->engaged) return;
        controller->shootingTarget = enemy->transform();
        controller->engaged = true;
        if (thisCollider) thisCollider->SetEnabled(false);
        if (auto* state = enemy->GetComponent<AttackingState>()) state->SetTarget(controller->transform());
    }

protected:
    template <class T>
    static void ReflectSensor(platform::TypeBuilder<T>& r) {
        r.Field("thisCollider", &T::thisCollider).Field("controller", &T::controller);
    }
};

}  // namespace game
