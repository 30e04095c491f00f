#include "game/combat/PoolRing.h"

#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"

namespace game {

using namespace platform;

Coroutine CreateObjects(Ref<Transform> parent, Ref<GameObject> original, int count, float delay, PooledObjects* into) {
    co_await WaitSeconds(delay);
    for (int i = 0; i < count; ++i) {
        if (!original || !parent) co_return;
        Transform* from = original->transform();
        GameObject* clone = parent->scene()->Instantiate(*original, from->position(), from->rotation());
        clone->transform()->SetParent(parent.get());
        into->push_back(clone);
        co_await NextFrame();
    }
}

}  // namespace game
