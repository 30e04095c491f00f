#pragma once
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/math/Vector3.h"
#include "platform/physics/LayerMask.h"
#include "platform/render/Camera.h"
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

    // ---- the battle hand ----
    static constexpr float kHandLine = 352;
    static constexpr float healAmount = 300;
    static constexpr int healPrice = 50;

    // Child i is the ghost of card i's unit; child i of mainObjectsParent is the unit cloned.
    platform::Ref<platform::Transform> transObjectsParent;
    platform::Ref<platform::Transform> mainObjectsParent;
    Objects inGameLocks;
    int whichCard = 0;
    bool hasCard = false;
    bool freePlace = false;
    bool colliding = false;
    platform::Vector3 cardFirstPos;
    platform::Ref<platform::Camera> mainCamera;
    platform::LayerMask layerMask;
    platform::Ref<platform::AudioSource> audioSource;
    std::shared_ptr<platform::AudioClip> drawCardSound;
    std::shared_ptr<platform::AudioClip> releaseCardSound;

    // ---- the stored unit slots ----
    platform::Ref<platform::Transform> slotsParent;
    Objects slotLocks;
    platform::Ref<platform::Transform> usingCardsParent;
    platform::Ref<platform::Transform> allCardsParent;

    void Awake() override;
    void Start() override;
    void Update() override;

    void SetCard(int cardIndex);
    void MoveCard();
    void ReleaseCard();
    void HealPowerup();
    void PassTimeTut();
    // Puts the cards of the stored unit slots into their slots and into the battle hand.
    void LoadUsingCards();

    // Shows the lock over every hand card the player cannot afford with the coins at hand.
    void CheckCardLocks();

    static void Reflect(platform::TypeBuilder<CardManager>& r);

private:
    int UnitCardCount() const;
    static void ReflectBattle(platform::TypeBuilder<CardManager>& r);
    platform::GameObject* HandCard(int i) const;
    bool BattleOver() const;
    platform::GameObject* Ghost(int i) const;
    void ShowCardInHand(platform::GameObject* card, bool inHand, platform::GameObject* ghost);
    void Deploy(platform::GameObject* ghost);
    void TutorialAfterDeploy();
    void SetPanning(bool on);
    void PlaySound(const std::shared_ptr<platform::AudioClip>& clip);
    void PlaceInSlot(int slot, int card);

    bool slotsLoaded_ = false;
};

}  // namespace game
