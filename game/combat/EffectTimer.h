#pragma once
#include "platform/runtime/Coroutine.h"
#include "platform/scene/Component.h"

namespace game {

// Ends a pooled effect or explosion: `lifetime` seconds after each activation the object
// switches itself off and is ready to be handed out again. A take-over while it runs does not
// restart the count, because the object is not activated anew.
class EffectTimer : public platform::Component {
public:
    float lifetime = 1;

    void OnEnable() override { StartCoroutine(Expire()); }

    static void Reflect(platform::TypeBuilder<EffectTimer>& r);

private:
    platform::Coroutine Expire();
};

}  // namespace game
