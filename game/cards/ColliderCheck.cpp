/*
 * Turns trigger contacts into the card manager's colliding flag and a tint on the range marker:
 * color2 on contact, color1 on enabling and on exit.
 */
#include "game/cards/ColliderCheck.h"

#include "game/cards/CardManager.h"
#include "platform/content/Reflection.h"

namespace game {

using namespace platform;

void ColliderCheck::OnEnable() { Show(color1); }

// Because this repeats while contact lasts, a second collider still inside sets the flag again
// after another one's exit has cleared it.
void ColliderCheck::OnTriggerStay(Collider&) {
    if (cardManager) cardManager->colliding = true;
    Show(color2);
}

void ColliderCheck::OnTriggerExit(Collider&) {
    if (cardManager) cardManager->colliding = false;
    Show(color1);
}

void ColliderCheck::Show(const Color& c) {
    if (rangeSprite) rangeSprite->material()->SetColor(c);
}

void ColliderCheck::Reflect(TypeBuilder<ColliderCheck>& r) {
    r.Field("cardManager", &ColliderCheck::cardManager)
        .Field("rangeSprite", &ColliderCheck::rangeSprite)
        .Field("color1", &ColliderCheck::color1)
        .Field("color2", &ColliderCheck::color2);
}

}  // namespace game
