#include "game/combat/EffectTimer.h"

#include "platform/content/Reflection.h"
#include "platform/scene/GameObject.h"

namespace game {

using namespace platform;

// A sequence, not a scheduled step: it stops with the object, so an early switch-off and a new
// hand-out never leave an old count behind to cut the new activation short.
Coroutine EffectTimer::Expire() {
    co_await WaitSeconds(lifetime);
    gameObject()->SetActive(false);
}

void EffectTimer::Reflect(TypeBuilder<EffectTimer>& r) { r.Field("lifetime", &EffectTimer::lifetime); }

}  // namespace game
