/*
 * Prepares a pool in Awake and hands its objects out in turn. With selfCreation off, the
 * configured list is the pool and its size replaces totalObject; with it on, a coroutine builds
 * the pool from theObject. EnableObject activates and places the object at index, then steps index
 * round the ring.
 */
#include "game/combat/Enabler.h"

#include "platform/content/Reflection.h"
#include "platform/scene/Transform.h"

namespace game {

using namespace platform;

void Enabler::Awake() {
    if (!selfCreation) {
        totalObject = static_cast<int>(objects.size());
        return;
    }
    if (!theObject) return ReportPoolProblem(*this, "builds its pool but theObject is not set");
    StartCoroutine(CreateObjects(transform(), theObject, totalObject, creationDelay, &objects));
}

void Enabler::EnableObject(Transform* appearPlace) {
    GameObject* next = PoolSlot(objects, index);
    if (!next || !appearPlace) return;
    // If the object is still active from an earlier hand-out, this changes nothing and the effect
    // simply moves to the new place.
    next->SetActive(true);
    next->transform()->SetPosition(appearPlace->position() + offset);
    index = RingStep(index, totalObject);
}

void Enabler::Reflect(TypeBuilder<Enabler>& r) {
    r.Field("objects", &Enabler::objects)
        .Field("index", &Enabler::index)
        .Field("totalObject", &Enabler::totalObject)
        .Field("offset", &Enabler::offset)
        .Field("selfCreation", &Enabler::selfCreation)
        .Field("creationDelay", &Enabler::creationDelay)
        .Field("theObject", &Enabler::theObject)
        .Method("EnableObject", &Enabler::EnableObject);
}

}  // namespace game
