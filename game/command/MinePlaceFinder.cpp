/*
 * Lists the object's children in order at start; `MinePowerup` pairs entry i with its marker i.
 */
#include "game/command/MinePlaceFinder.h"

namespace game {

using namespace platform;

void MinePlaceFinder::Start() {
    Transform* self = transform();
    for (int i = 0; i < self->childCount(); ++i) minePlaces.emplace_back(self->GetChild(i));
}

void MinePlaceFinder::Reflect(TypeBuilder<MinePlaceFinder>& r) { r.Field("minePlaces", &MinePlaceFinder::minePlaces); }

}  // namespace game
