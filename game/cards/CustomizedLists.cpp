/*
 * Switches one list of objects on and then another off, so an object in both ends up off; calling
 * Toggle again repeats the switch and does not reverse it.
 */
#include "game/cards/CustomizedLists.h"

#include "game/flow/OptionalRefs.h"
#include "platform/content/Reflection.h"

namespace game {

using namespace platform;

void CustomizedLists::Toggle() {
    for (const auto& go : objectsToEnable) SetActive(go, true);
    for (const auto& go : objectsToDisable) SetActive(go, false);
}

void CustomizedLists::Reflect(TypeBuilder<CustomizedLists>& r) {
    r.Field("objectsToEnable", &CustomizedLists::objectsToEnable)
        .Field("objectsToDisable", &CustomizedLists::objectsToDisable)
        .Method("Toggle", &CustomizedLists::Toggle);
}

}  // namespace game
