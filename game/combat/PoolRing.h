#pragma once
#include <string>
#include <vector>

#include "platform/content/Reflection.h"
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
// Writes one content error about `pool`, naming its type and where it sits in the scene.
void ReportPoolProblem(const platform::Component& pool, const std::string& problem);

// Checks that every object a pool hands out (its list, or its template when it self-creates)
// carries the component `Part`; each one that does not is reported.
template <class Part>
void CheckPooledParts(const platform::Component& pool, const PooledObjects& objects, bool selfCreating,
                      const platform::Ref<platform::GameObject>& original) {
    const std::string part = platform::TypeOf<Part>().name;
    if (selfCreating) {
        if (!original)
            ReportPoolProblem(pool, "builds its pool but theObject is not set");
        else if (!original->template GetComponent<Part>())
            ReportPoolProblem(pool, "template \"" + original->name() + "\" has no " + part);
        return;
    }
    for (size_t i = 0; i < objects.size(); ++i)
        if (objects[i] && !objects[i]->template GetComponent<Part>())
            ReportPoolProblem(pool, "entry " + std::to_string(i) + " (\"" + objects[i]->name() + "\") has no " + part);
}

platform::Coroutine CreateObjects(platform::Ref<platform::Transform> parent,
                                  platform::Ref<platform::GameObject> original, int count, float delay,
                                  PooledObjects* into);

}  // namespace game
