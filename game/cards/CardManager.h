#pragma once
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"

namespace game {

class GameManager;
class HealthController;

// The player's cards: the stored slots and card levels, and the battle hand's locks.
class CardManager : public platform::Component {
public:
    using Objects = std::vector<platform::Ref<platform::GameObject>>;

    // Child i is unit card i in the battle hand; the number of children is the number of unit cards.
    platform::Ref<platform::Transform> inGameCardsParent;
    // Element i is powerup card i in the battle hand.
    Objects powerupCards;
    // The hand cards of the equipped cards and their locks, element for element.
    Objects currentCards;
    Objects inGameCurrentLocks;
    std::vector<int> cardLevels;
    std::vector<int> powerupCardLevels;
    platform::Ref<GameManager> gameManager;
    // The health of every deployed unit; a unit leaves the list when it dies.
    std::vector<platform::Ref<HealthController>> armyHealthControllers;

    void Awake() override;

    // Shows the lock over every hand card the player cannot afford with the coins at hand.
    void CheckCardLocks();

    static void Reflect(platform::TypeBuilder<CardManager>& r);

private:
    int UnitCardCount() const;
};

}  // namespace game
