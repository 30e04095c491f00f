#pragma once
#include <memory>
#include <vector>

#include "game/flow/CardRules.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/physics/LayerMask.h"
#include "platform/render/Camera.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Text.h"

namespace game {

class AreaDamager;
class GameManager;
class HealthController;
class InfoPanel;

// The player's cards: the collections, the stored slots and card levels, upgrades, and the
// battle hand with its locks.
class CardManager : public CardRules {
public:
    using Objects = std::vector<platform::Ref<platform::GameObject>>;
    using Labels = std::vector<platform::Ref<platform::Text>>;
    using Panels = std::vector<platform::Ref<InfoPanel>>;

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
    static constexpr int healPrice = 50;
    // Health the heal powerup gives each deployed unit; the heal card's level sets it.
    float healAmount = 300;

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

    // ---- the unit collection and its stored slots ----
    platform::Ref<platform::Transform> slotsParent;
    Objects slotLocks;
    platform::Ref<platform::Transform> usingCardsParent;
    platform::Ref<platform::Transform> allCardsParent;
    Objects cardLocks;
    // Per level (index level - 1): how many unit cards, from card 0 on, are available.
    std::vector<int> unlockedCardCounts;
    Labels cardLevelText1, cardLevelText2;
    Panels infoPanels;
    platform::Ref<platform::Transform> upgradeInfoParent;
    platform::Ref<AreaDamager> rocketmanAreaDamager, antiTankAreaDamager;
    int lastCardLevel = 1;

    // ---- the powerup collection and its stored slots ----
    Objects powerupSlots;
    Objects powerupSlotLocks;
    Objects usingPowerupCards;
    Objects allPowerupCards;
    Objects currentPowerupCards;
    // Element i is the lock over powerup card i in the battle hand.
    Objects inGamePowerupLocks;
    std::vector<int> unlockedPowerupCardCounts;
    Objects powerupCardLocks;
    Labels powerupCardLevelText1, powerupCardLevelText2;
    Panels infoPowerupPanels;
    // Child k carries the effect table of powerup card k: its damages are the heal's health, the mine's blast.
    platform::Ref<platform::Transform> powerupUpgradeInfoParent;
    // The blast of the mine the mine powerup lays; the mine card's level sets its damage.
    platform::Ref<AreaDamager> mineAreaDamager;
    int lastPowerupLevel = 1;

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
    void LoadUsingPowerupCards();
    void LoadCardLevels();
    void LoadPowerupCardLevels();

    // ---- the menu ----
    void CheckLockForMenuCards();
    void CheckLockForMenuPowerupCards();
    void EquipCard(int cardIndex);
    void UnequipCard(int cardIndex);
    void EquipPowerupCard(int cardIndex);
    void UnequipPowerupCard(int cardIndex);
    void UpgradeCard(int cardIndex);
    void UpgradePowerupCard(int cardIndex);
    // Copy the stats of lastCardLevel into unit template 0 to 3.
    void UpgradeForce0();
    void UpgradeForce1();
    void UpgradeForce2();
    void UpgradeForce3();
    // Gives every unit template and powerup the stats of its own card's level, for the level about to be played.
    void ApplyCardLevels() override;

    // Shows the lock over every hand card the player cannot afford with the coins at hand.
    void CheckCardLocks() override;
    // A fallen unit leaves the army before its tag changes.
    void UnitLost(HealthController& unit) override;

    static void Reflect(platform::TypeBuilder<CardManager>& r);

private:
    struct Side;
    Side UnitSide();
    Side PowerupSide();
    void LoadSlots(const Side& side);
    void LoadLevels(const Side& side);
    void RememberHandPlaces(const Side& side);
    void Equip(const Side& side, int cardIndex);
    void Unequip(const Side& side, int cardIndex);
    void Upgrade(const Side& side, int cardIndex);
    void UnlockMenuCards(const Side& side);
    void ShowLevel(const Side& side, int cardIndex);
    void ArrangeHand();
    void ApplyUnitStats(int card);
    void ApplyPowerupEffect(int card);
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
    void PlaceInSlot(const Side& side, int slot, int card);

    // The hand places of the content, in order: the equipped cards take them one by one.
    std::vector<platform::Vector2> handPlaces_;
    std::vector<platform::Vector2> powerupHandPlaces_;
};

}  // namespace game
