#pragma once
#include "game/combat/BattleEvents.h"

namespace game {

// What the level's flow asks of the cards, which stand above it: the cards answer.
class CardRules : public ArmyList {
public:
    // Gives every unit template and powerup the stats of its own card's level, for the level about to be played.
    virtual void ApplyCardLevels() = 0;
    // Shows the lock over every hand card the player cannot afford with the coins at hand.
    virtual void CheckCardLocks() = 0;
};

}  // namespace game
