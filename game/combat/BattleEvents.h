#pragma once
#include "platform/scene/Component.h"

namespace game {

class HealthController;

// What the fighting tells the game above it, at once and in the order it happens. Combat calls
// these; the level's flow and the cards answer them, so no fighting code names what runs a level.

// Answered by the game's hub: whether hits count, the coins an enemy's death pays, the lost base.
class BattleFlow : public platform::Component {
public:
    // Hits count only while a level is being played.
    virtual bool battleRunning() const = 0;
    virtual void EnemyDied(int value) = 0;
    virtual void BaseDestroyed() = 0;
};

// Answered by the level's spawner, after the coins are paid: the wave may be cleared.
class WaveCounter : public platform::Component {
public:
    virtual void EnemyGone() = 0;
};

// Answered by the cards, which keep the deployed army's list: a unit has fallen and leaves it
// before its tag changes.
class ArmyList : public platform::Component {
public:
    virtual void UnitLost(HealthController& unit) = 0;
};

}  // namespace game
