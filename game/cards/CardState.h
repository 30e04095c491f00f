#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Text.h"

namespace game {

// A card in the battle hand: its price in coins and the label that shows it.
class CardState : public platform::Component {
public:
    int cardValue = 0;
    platform::Ref<platform::Text> coinText;

    void Start() override;

    static void Reflect(platform::TypeBuilder<CardState>& r);
};

}  // namespace game
