/*
 * Supports object pools with error reports that can be traced to a scene object and with gradual
 * building of the pooled clones.
 */
#include "game/combat/PoolRing.h"

#include "platform/runtime/Debug.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"

namespace game {

using namespace platform;

void ReportPoolProblem(const Component& pool, const std::string& problem) {
    std::string where = pool.gameObject()->name();
    // Climbs to the root, putting each parent's name in front: "Pool" under "Gun" under "Tank"
    // gives "Tank/Gun/Pool".
    for (Transform* t = pool.transform()->parent(); t; t = t->parent()) where = t->gameObject()->name() + "/" + where;
    const std::string type = pool.typeInfo() ? pool.typeInfo()->name : "pool";
    Debug::LogError(type + " on \"" + where + "\": " + problem);
}

// The list behind `into` is kept as a raw pointer across frames, so it must outlive the coroutine.
Coroutine CreateObjects(Ref<Transform> parent, Ref<GameObject> original, int count, float delay, PooledObjects* into) {
    co_await WaitSeconds(delay);
    for (int i = 0; i < count; ++i) {
        // Checked before each clone, since the template or parent may be destroyed between frames;
        // the clones made so far stay in the list.
        if (!original || !parent) co_return;
        Transform* from = original->transform();
        GameObject* clone = parent->scene()->Instantiate(*original, from->position(), from->rotation());
        clone->transform()->SetParent(parent.get());
        into->push_back(clone);
        co_await NextFrame();
    }
}

}  // namespace game
