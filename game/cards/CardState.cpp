/*
 * Writes the card's price into its label once, at start; a later change of cardValue leaves the
 * text as it was.
 */
#include "game/cards/CardState.h"

#include <string>

#include "platform/content/Reflection.h"

namespace game {

using namespace platform;

void CardState::Start() {
    if (coinText) coinText->text = std::to_string(cardValue);
}

void CardState::Reflect(TypeBuilder<CardState>& r) {
    r.Field("cardValue", &CardState::cardValue).Field("coinText", &CardState::coinText);
}

}  // namespace game
