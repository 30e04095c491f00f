#pragma once
#include "platform/content/Reflection.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"

namespace game {

// The trigger volume of an emplacement: it holds one enemy while that enemy stays inside and
// lets it go when it leaves; the enemy is not told. The machine-gun and flame-thrower sensors
// are this sensor over their emplacement.
template <class Emplacement>
class StaySensor : public platform::Component {
public:
    platform::Ref<Emplacement> controller;
    platform::Ref<platform::Transform> target;

    void OnTriggerStay(platform::Collider& other) override {
        platform::GameObject* enemy = other.gameObject();
        if (!controller || controller->hasTarget || !enemy->CompareTag("Enemy")) return;
        if constexpr (requires(Emplacement & e, platform::Transform * t) { e.SetTarget(t); }) {
            controller->SetTarget(enemy->transform());
        } else {
            controller->shootingTarget = enemy->transform();
            controller->engaged = true;
        }
        target = enemy->transform();
        controller->hasTarget = true;
    }

    void OnTriggerExit(platform::Collider& other) override {
        platform::GameObject* enemy = other.gameObject();
        if (!controller || !enemy->CompareTag("Enemy") || enemy->transform() != target.get()) return;
        controller->hasTarget = false;
        controller->engaged = false;
    }

protected:
    template <class T>
    static void ReflectSensor(platform::TypeBuilder<T>& r) {
        r.Field("controller", &T::controller).Field("target", &T::target);
    }
};

}  // namespace game
