/*
 * Switches on the pooled object at the current index, then steps the index with the count taken in
 * `Start`, so that successive calls move on through the ring.
 */
#include "game/combat/ScreamManager.h"

#include "platform/content/Reflection.h"

namespace game {

using namespace platform;

void ScreamManager::EnableObject() {
    GameObject* next = PoolSlot(objects, index);
    if (!next) return;
    next->SetActive(true);
    index = RingStep(index, totalObjects);
}

void ScreamManager::Reflect(TypeBuilder<ScreamManager>& r) {
    r.Field("index", &ScreamManager::index)
        .Field("objects", &ScreamManager::objects)
        .Field("totalObjects", &ScreamManager::totalObjects)
        .Method("EnableObject", &ScreamManager::EnableObject);
}

}  // namespace game
