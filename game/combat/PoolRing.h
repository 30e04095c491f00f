#pragma once
#include <vector>

#include "platform/runtime/Coroutine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"

namespace game {

using PooledObjects = std::vector<platform::Ref<platform::GameObject>>;

// The ring position after a hand-out from a pool of `size` objects.
inline int RingStep(int position, int size) { return position + 1 > size - 1 ? 0 : position + 1; }

// The pooled object at `position`, or null when that slot is not built (yet) or is gone.
inline platform::GameObject* PoolSlot(const PooledObjects& pool, int position) {
    if (position < 0 || position >= static_cast<int>(pool.size())) return nullptr;
    return pool[static_cast<size_t>(position)].get();
}

// Fills a self-creating pool: waits `delay` seconds, then clones `original` `count` times under
// `parent`, one clone per frame so building never stalls a frame. The owner of `into` runs it.
platform::Coroutine CreateObjects(platform::Ref<platform::Transform> parent,
                                  platform::Ref<platform::GameObject> original, int count, float delay,
                                  PooledObjects* into);

}  // namespace game
