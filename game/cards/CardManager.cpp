// The menu side of the card manager: the stored slots and card levels, the two collections,
// equipping, upgrades, and the stats that the card levels give the units of the next battle.
#include "game/cards/CardManager.h"

#include <algorithm>
#include <functional>

#include "game/army/FlameguyController.h"
#include "game/army/RiflemanController.h"
#include "game/cards/CardLists.h"
#include "game/cards/CardState.h"
#include "game/cards/InfoPanel.h"
#include "game/cards/UpgradeInfo.h"
#include "game/combat/AreaDamager.h"
#include "game/combat/Enabler.h"
#include "game/combat/FlameDamager.h"
#include "game/combat/HealthController.h"
#include "game/flow/GameManager.h"
#include "game/flow/OptionalRefs.h"
#include "game/flow/SavedProgress.h"
#include "platform/content/Reflection.h"
#include "platform/runtime/Debug.h"
#include "platform/scene/Scene.h"
#include "platform/services/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

namespace game {

using namespace platform;

// What equipping, upgrading and unlocking need of one collection: the unit cards or the powerups.
struct CardManager::Side {
    // Prefixes of the stored values: FamilyKey joins one with a slot or card index. A slot stores
    // -1 while locked, 0 while empty and card + 1 when used, so card 2 is stored as 3.
    const char* slotKey;
    const char* levelKey;
    const char* tutorialKey;
    int equipTutorialStep;
    int equipTutorialHint;
    int slotCount;
    int cardCount;
    // Lookups by slot (marker, slotLock) or by card (the rest). Each can return null where the
    // content has no such object, so callers test the result.
    std::function<GameObject*(int)> marker, slotLock, picture, hand, entry, handLock;
    // The hand objects of the equipped cards, in the order they were equipped; the position in
    // this list decides the place in the hand.
    Objects* current;
    // Runs parallel to `current`, entry k being the lock of card k in the hand. Null for powerups,
    // whose locks are found by card index instead.
    Objects* currentLocks;
    Panels* panels;
    std::vector<int>* levels;
    Labels* text1;
    Labels* text2;
    // The level that ApplyUnitStats or ApplyPowerupEffect looks up in its table. ShowLevel and
    // ApplyCardLevels write it.
    int* last;
    Objects* cardLocks;
    const std::vector<int>* unlockCounts;
    std::vector<Vector2>* handPlaces;
};

namespace {

// Stored slot values; anything above kEmptySlot names a card, one higher than its index.
constexpr int kLockedSlot = -1;
constexpr int kEmptySlot = 0;
constexpr int kEquipCardTutStep = 11;
constexpr int kEquipCardTutHint = 6;
constexpr int kEquipPowerupTutStep = 16;
constexpr int kEquipPowerupTutHint = 10;
// Card indexes that ApplyPowerupEffect tells apart; they follow the order of the powerup cards in
// the content.
constexpr int kHealCard = 0;
constexpr int kMineCard = 1;

// Sizes the list to the card count first, so whatever length the content gave it, each card index
// below `count` is valid afterwards.
void ReadLevels(std::vector<int>& levels, int count, const char* prefix) {
    levels.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) levels[static_cast<size_t>(i)] = Prefs::GetInt(FamilyKey(prefix, i));
}

int SlotValue(const char* key, int slot) { return Prefs::GetInt(FamilyKey(key, slot)); }

// Sets the damage on the template and on clones that already exist; writing the template alone
// would leave those clones at the old value.
void SetAreaDamage(AreaDamager* damager, float damage) {
    if (!damager) return;
    damager->damage = damage;
    // The pool that hands out this explosion may have built its clones already: they deal the damage.
    Enabler* pool = damager->GetComponentInParent<Enabler>();
    // A pool found further up may hand out some other object, so its clones are touched only when
    // its template is this very damager's object.
    if (!pool || pool->theObject.get() != damager->gameObject()) return;
    for (const auto& pooled : pool->objects)
        if (AreaDamager* clone = pooled ? pooled->GetComponent<AreaDamager>() : nullptr) clone->damage = damage;
}

}  // namespace

// Built afresh on each call: the counts are a snapshot, while the pointers and lambdas reach into
// this manager, so a Side must not outlive it. The plain members have no defaults, so a member
// added to Side has to be set here and in PowerupSide.
CardManager::Side CardManager::UnitSide() {
    Side s;
    s.slotKey = progress_keys::kSlots;
    s.levelKey = progress_keys::kCardLevels;
    s.tutorialKey = progress_keys::kEquipCardTut;
    s.equipTutorialStep = kEquipCardTutStep;
    s.equipTutorialHint = kEquipCardTutHint;
    // Without a slots parent there are no slots, and the loops over them simply do nothing.
    s.slotCount = slotsParent ? slotsParent->childCount() : 0;
    s.cardCount = UnitCardCount();
    s.marker = [this](int p) { return ChildObject(slotsParent, p); };
    s.slotLock = [this](int p) { return At(slotLocks, p); };
    s.picture = [this](int c) { return ChildObject(usingCardsParent, c); };
    s.hand = [this](int c) { return HandCard(c); };
    s.entry = [this](int c) { return ChildObject(allCardsParent, c); };
    s.handLock = [this](int c) { return At(inGameLocks, c); };
    s.current = &currentCards;
    s.currentLocks = &inGameCurrentLocks;
    s.panels = &infoPanels;
    s.levels = &cardLevels;
    s.text1 = &cardLevelText1;
    s.text2 = &cardLevelText2;
    s.last = &lastCardLevel;
    s.cardLocks = &cardLocks;
    s.unlockCounts = &unlockedCardCounts;
    s.handPlaces = &handPlaces_;
    return s;
}

// The powerup counterpart of UnitSide. Objects come from flat lists here rather than from the
// children of a parent, but the indexes mean the same.
CardManager::Side CardManager::PowerupSide() {
    Side s;
    s.slotKey = progress_keys::kPowerupSlots;
    s.levelKey = progress_keys::kPowerupCardLevels;
    s.tutorialKey = progress_keys::kEquipPowerupCardTut;
    s.equipTutorialStep = kEquipPowerupTutStep;
    s.equipTutorialHint = kEquipPowerupTutHint;
    s.slotCount = static_cast<int>(powerupSlots.size());
    s.cardCount = static_cast<int>(powerupCards.size());
    s.marker = [this](int p) { return At(powerupSlots, p); };
    s.slotLock = [this](int p) { return At(powerupSlotLocks, p); };
    s.picture = [this](int c) { return At(usingPowerupCards, c); };
    s.hand = [this](int c) { return At(powerupCards, c); };
    s.entry = [this](int c) { return At(allPowerupCards, c); };
    s.handLock = [this](int c) { return At(inGamePowerupLocks, c); };
    s.current = &currentPowerupCards;
    // No parallel lock list: PlaceInSlot and Unequip test for null before touching it, and
    // CheckCardLocks pairs powerup locks by card index.
    s.currentLocks = nullptr;
    s.panels = &infoPowerupPanels;
    s.levels = &powerupCardLevels;
    s.text1 = &powerupCardLevelText1;
    s.text2 = &powerupCardLevelText2;
    s.last = &lastPowerupLevel;
    s.cardLocks = &powerupCardLocks;
    s.unlockCounts = &unlockedPowerupCardCounts;
    s.handPlaces = &powerupHandPlaces_;
    return s;
}

// ---- creation and first frame ------------------------------------------------------------

void CardManager::Awake() {
    // The order matters. The level is needed to prepare the stored keys, and those must be ready
    // before levels and slots are read. The hand places must be noted before the slots are loaded,
    // since loading ends in ArrangeHand, which moves the cards.
    gameManager = scene()->FindObjectOfType<GameManager>();
    int level = gameManager ? gameManager->currentLevel : 1;
    PrepareCardKeys(UnitCardCount(), static_cast<int>(powerupCards.size()), level);
    LoadCardLevels();
    LoadPowerupCardLevels();
    RememberHandPlaces(UnitSide());
    RememberHandPlaces(PowerupSide());
    LoadUsingCards();
    LoadUsingPowerupCards();
}

void CardManager::Start() {
    CheckLockForMenuCards();
    CheckLockForMenuPowerupCards();
}

// Without the parent the length of `cardLevels` counts. ReadLevels resizes that list to this same
// number, so the answer stays stable after loading.
int CardManager::UnitCardCount() const {
    return inGameCardsParent ? inGameCardsParent->childCount() : static_cast<int>(cardLevels.size());
}

// The content's hand places, before any card is equipped and moved into one.
void CardManager::RememberHandPlaces(const Side& side) {
    // Places are appended in card order, so this must run once per side. A card without a
    // RectTransform adds none, which can leave fewer places than cards; ArrangeHand allows for
    // that.
    for (int c = 0; c < side.cardCount; ++c)
        if (GameObject* card = side.hand(c))
            if (auto* rect = card->GetComponent<RectTransform>()) side.handPlaces->push_back(rect->anchoredPosition);
}

void CardManager::LoadCardLevels() { LoadLevels(UnitSide()); }
void CardManager::LoadPowerupCardLevels() { LoadLevels(PowerupSide()); }

// Replaces the content's levels with the stored ones. As ShowLevel runs for each card, the side's
// last level ends up as that of the final card.
void CardManager::LoadLevels(const Side& side) {
    ReadLevels(*side.levels, side.cardCount, side.levelKey);
    for (int i = 0; i < side.cardCount; ++i) ShowLevel(side, i);
}

// Besides filling both labels it records the level as the side's last one, which the UpgradeForce
// methods read afterwards. The index must lie within the level list, as it is not checked here.
void CardManager::ShowLevel(const Side& side, int cardIndex) {
    int level = (*side.levels)[static_cast<size_t>(cardIndex)];
    ShowText(EntryOrNull(*side.text1, cardIndex), std::to_string(level));
    ShowText(EntryOrNull(*side.text2, cardIndex), std::to_string(level));
    *side.last = level;
}

void CardManager::LoadUsingCards() { LoadSlots(UnitSide()); }
void CardManager::LoadUsingPowerupCards() { LoadSlots(PowerupSide()); }

// Rebuilds the equipped state from the stored slots. PlaceInSlot appends to the equipped list and
// nothing here clears it, so the list should hold no equipped cards beforehand.
void CardManager::LoadSlots(const Side& side) {
    for (int p = 0; p < side.slotCount; ++p) {
        int v = SlotValue(side.slotKey, p);
        // A locked slot keeps its lock on show; an empty or used one has it hidden below.
        if (v == kLockedSlot) continue;
        if (GameObject* lock = side.slotLock(p)) lock->SetActive(false);
        if (v <= kEmptySlot) continue;
        // A slot naming a card the content no longer has would stay unusable for good: it is emptied
        // (durable with the next save).
        if (v - 1 >= side.cardCount) {
            // With 8 cards the valid values are 1 to 8; a stored 9 means card 8, and 8 >= 8 brings
            // it here.
            Debug::LogError("saved progress: \"" + FamilyKey(side.slotKey, p) + "\" holds card " +
                            std::to_string(v - 1) + ", which the game does not have; the slot is emptied");
            Prefs::SetInt(FamilyKey(side.slotKey, p), kEmptySlot);
            continue;
        }
        PlaceInSlot(side, p, v - 1);
    }
    // Done once after the loop, when the order of the equipped cards is complete.
    ArrangeHand();
}

// Shows a card as equipped: the slot's marker gives way to the card's picture, the hand card
// appears and the collection entry hides. It stores nothing, because LoadSlots has just read the
// value and Equip writes it itself. If the marker or hand card is missing, nothing changes.
void CardManager::PlaceInSlot(const Side& side, int slot, int card) {
    GameObject* marker = side.marker(slot);
    GameObject* hand = side.hand(card);
    if (!marker || !hand) return;
    marker->SetActive(false);
    if (GameObject* picture = side.picture(card)) {
        picture->SetActive(true);
        // The picture takes the marker's screen position, so the same picture serves whichever
        // slot the card lands in.
        MoveOnScreen(picture, ScreenPosition(marker));
    }
    hand->SetActive(true);
    side.current->emplace_back(hand);
    // The lock is appended even when it is null; skipping it would shift the later locks against
    // their cards.
    if (side.currentLocks) side.currentLocks->emplace_back(side.handLock(card));
    if (GameObject* entry = side.entry(card)) entry->SetActive(false);
    if (InfoPanel* panel = At(*side.panels, card)) panel->EquipBtnState(false);
}

// The equipped cards take the hand's places in the order they were equipped, with no gap.
void CardManager::ArrangeHand() {
    // Both sides are laid out again whichever one changed; setting the same places twice does no
    // harm. With cards A, B and C in places 0, 1 and 2, unequipping B moves C to place 1.
    for (const Side& side : {UnitSide(), PowerupSide()}) {
        const Objects& cards = *side.current;
        const std::vector<Vector2>& places = *side.handPlaces;
        // Stops at the shorter list, so a card beyond the last known place stays where it is. A
        // null card is skipped but still uses up its place.
        for (size_t k = 0; k < cards.size() && k < places.size(); ++k)
            if (auto* rect = cards[k] ? cards[k]->GetComponent<RectTransform>() : nullptr)
                rect->anchoredPosition = places[k];
    }
}

void CardManager::CheckLockForMenuCards() { UnlockMenuCards(UnitSide()); }
void CardManager::CheckLockForMenuPowerupCards() { UnlockMenuCards(PowerupSide()); }

// Opens the first `count` cards of a collection for the current level. It only unlocks; cards
// beyond the count keep the state the content gave them.
void CardManager::UnlockMenuCards(const Side& side) {
    // An empty table would make the index below -1.
    if (side.unlockCounts->empty()) return;
    // A stored level outside the cycle (the chooser can store any) reads the nearest level's count.
    int level = std::clamp(gameManager ? gameManager->currentLevel : 1, 1, GameManager::kMaxLevel);
    // Entry 0 belongs to level 1, and levels past the end of the table use its last entry: level 7
    // with 5 entries gives min(7, 5) - 1 = 4.
    int index = std::min(level, static_cast<int>(side.unlockCounts->size())) - 1;
    // A count larger than the collection, or a negative one, is brought into range before the
    // loop.
    int count = std::clamp((*side.unlockCounts)[static_cast<size_t>(index)], 0, side.cardCount);
    for (int i = 0; i < count; ++i) {
        // Entries hidden because their card is equipped are handled too, so the button is ready
        // when Unequip shows the entry again.
        if (GameObject* entry = side.entry(i))
            if (auto* button = entry->GetComponentInChildren<Button>(true)) button->interactable = true;
        SetActive(EntryOrNull(*side.cardLocks, i), false);
    }
}

// ---- equipping ---------------------------------------------------------------------------

void CardManager::EquipCard(int cardIndex) { Equip(UnitSide(), cardIndex); }
void CardManager::UnequipCard(int cardIndex) { Unequip(UnitSide(), cardIndex); }
void CardManager::EquipPowerupCard(int cardIndex) { Equip(PowerupSide(), cardIndex); }
void CardManager::UnequipPowerupCard(int cardIndex) { Unequip(PowerupSide(), cardIndex); }

// Puts a card in the first empty slot, updates the screen, then saves. With all slots used or
// locked it only logs.
void CardManager::Equip(const Side& side, int cardIndex) {
    if (cardIndex < 0 || cardIndex >= side.cardCount) return;
    // The scan goes on after finding a free slot, because the card may sit in a later one. With
    // stored values 0 and 3, equipping card 2 notes slot 0 as free, then meets 3 in slot 1 and
    // returns.
    int free = -1;
    for (int p = 0; p < side.slotCount; ++p) {
        int v = SlotValue(side.slotKey, p);
        // A card sits in one slot only: equipping it again changes nothing.
        if (v == cardIndex + 1) return;
        // Only the value 0 counts as free, so a locked slot at -1 is passed over.
        if (v == kEmptySlot && free < 0) free = p;
    }
    if (free < 0) {
        Debug::Log("slots are full");
        return;
    }
    // Must come before ArrangeHand, which can place the new card only once it is in the equipped
    // list.
    PlaceInSlot(side, free, cardIndex);
    if (InfoPanel* panel = At(*side.panels, cardIndex)) panel->gameObject()->SetActive(false);
    ArrangeHand();
    Prefs::SetInt(FamilyKey(side.slotKey, free), cardIndex + 1);
    Prefs::Save();
    // The tutorial moves on only if it is waiting at exactly this side's equip step: the step
    // advances by one, the hint is hidden and the tutorial ends.
    if (gameManager && gameManager->tutorial && gameManager->tutIndex == side.equipTutorialStep) {
        gameManager->tutIndex = side.equipTutorialStep + 1;
        gameManager->TutPartsState(side.equipTutorialHint, false);
        gameManager->tutorial = false;
        // Written after the slot was saved, hence the second Save.
        Prefs::SetInt(side.tutorialKey, 1);
        Prefs::Save();
    }
}

// Undoes PlaceInSlot, closes the gap in the hand and stores the slot as empty. A card that is in
// no slot changes nothing.
void CardManager::Unequip(const Side& side, int cardIndex) {
    int slot = -1;
    for (int p = 0; p < side.slotCount && slot < 0; ++p)
        if (SlotValue(side.slotKey, p) == cardIndex + 1) slot = p;
    // The range test is needed even when a slot matched: index -1 looks for 0 and would match an
    // empty slot, and -2 looks for -1 and would match a locked one.
    if (slot < 0 || cardIndex < 0 || cardIndex >= side.cardCount) return;
    if (GameObject* marker = side.marker(slot)) marker->SetActive(true);
    if (GameObject* picture = side.picture(cardIndex)) picture->SetActive(false);
    GameObject* hand = side.hand(cardIndex);
    if (hand) hand->SetActive(false);
    // The equipped list holds objects rather than indexes, so the card is found by its hand
    // object.
    auto at = std::find_if(side.current->begin(), side.current->end(),
                           [hand](const Ref<GameObject>& c) { return c.get() == hand; });
    if (at != side.current->end()) {
        // The position is taken before the erase, which invalidates the iterator, and is then used
        // to remove the lock at the same position so both lists stay in step.
        auto k = at - side.current->begin();
        side.current->erase(at);
        if (side.currentLocks && k < static_cast<long>(side.currentLocks->size()))
            side.currentLocks->erase(side.currentLocks->begin() + k);
    }
    if (GameObject* entry = side.entry(cardIndex)) entry->SetActive(true);
    if (InfoPanel* panel = At(*side.panels, cardIndex)) {
        panel->gameObject()->SetActive(false);
        panel->EquipBtnState(true);
    }
    ArrangeHand();
    // The slot goes back to empty, not locked, so Equip can use it again.
    Prefs::SetInt(FamilyKey(side.slotKey, slot), kEmptySlot);
    Prefs::Save();
}

// ---- upgrades ----------------------------------------------------------------------------

void CardManager::UpgradeCard(int cardIndex) { Upgrade(UnitSide(), cardIndex); }
void CardManager::UpgradePowerupCard(int cardIndex) { Upgrade(PowerupSide(), cardIndex); }

// Buys one level if the price can be paid. It changes the stored level and the display, not the
// stats of any unit; those change through the Apply methods.
void CardManager::Upgrade(const Side& side, int cardIndex) {
    InfoPanel* panel = At(*side.panels, cardIndex);
    // A negative index already gave a null panel, so only the upper bound is tested here.
    if (!panel || !gameManager || cardIndex >= static_cast<int>(side.levels->size())) return;
    // A reference into the side's list, so the increment below is what ShowLevel later reads from
    // it.
    int& level = (*side.levels)[static_cast<size_t>(cardIndex)];
    // At the end of the price or stat table the card has reached its last level.
    int price = panel->UpgradePrice(level);
    // A negative price means there is no further level to buy.
    if (price < 0) return;
    // Having exactly the price is enough: 100 coins of money buy an upgrade costing 100.
    if (gameManager->moneyCount < price) {
        Debug::Log("not enough money");
        return;
    }
    {
        // The price paid and the level bought reach the disk together, or neither does.
        Prefs::Batch together;
        // Payment, new level and Save all stay inside the scope of the batch; moving one of them
        // out would let it be stored without the others.
        gameManager->ChangeMoney(-price);
        ++level;
        Prefs::SetInt(FamilyKey(side.levelKey, cardIndex), level);
        Prefs::Save();
    }
    panel->UpdateInfoPanel(level);
    // Also makes this card's level the side's last one, ready for a following UpgradeForce call.
    ShowLevel(side, cardIndex);
}

// ---- the stats a card's level gives its units --------------------------------------------

void CardManager::ApplyUnitStats(int card) {
    // The card index picks the same child under both parents, so the upgrade tables and the unit
    // objects must be in the same order.
    UpgradeInfo* info = nullptr;
    if (GameObject* holder = ChildObject(upgradeInfoParent, card)) info = holder->GetComponent<UpgradeInfo>();
    GameObject* unit = ChildObject(mainObjectsParent, card);
    if (!info || !unit) return;
    // The lookup uses `lastCardLevel`, not the card's own entry in `cardLevels`, so the caller
    // must have set it for this card. The current health is passed as a whole number, its fraction
    // cut off.
    if (auto* health = unit->GetComponent<HealthController>())
        health->maxHealth =
            static_cast<float>(LevelEntry(info->healths, lastCardLevel, static_cast<int>(health->maxHealth)));
    auto damage = [&](float current) {
        return static_cast<float>(LevelEntry(info->damages, lastCardLevel, static_cast<int>(current)));
    };
    // Each unit keeps its damage somewhere else, hence a case per card. Health was already handled
    // above for all of them.
    switch (card) {
        case 0:
            if (auto* rifleman = unit->GetComponent<RiflemanController>()) rifleman->damage = damage(rifleman->damage);
            break;
        // Rockets hurt through their explosion, so the damage goes to the shared area damager and
        // its pooled clones rather than to the unit.
        case 1:
            if (rocketmanAreaDamager) SetAreaDamage(rocketmanAreaDamager.get(), damage(rocketmanAreaDamager->damage));
            break;
        case 2:
            if (antiTankAreaDamager) SetAreaDamage(antiTankAreaDamager.get(), damage(antiTankAreaDamager->damage));
            break;
        // The damage sits on the flame volume object that the trooper switches on, not on the
        // trooper.
        case 3: {
            auto* flameguy = unit->GetComponent<FlameguyController>();
            FlameDamager* flame =
                flameguy && flameguy->damager ? flameguy->damager->GetComponent<FlameDamager>() : nullptr;
            if (flame) flame->damage = damage(flame->damage);
            break;
        }
        // Cards from index 4 on get only their health from the tables.
        default:
            break;
    }
}

// These take no level: they use whichever one was recorded last, so each belongs right after the
// upgrade of its own card, before another card's level is shown.
void CardManager::UpgradeForce0() { ApplyUnitStats(0); }
void CardManager::UpgradeForce1() { ApplyUnitStats(1); }
void CardManager::UpgradeForce2() { ApplyUnitStats(2); }
void CardManager::UpgradeForce3() { ApplyUnitStats(3); }

void CardManager::ApplyCardLevels() {
    // The stat tables read the level from the side's last level, as they do after an upgrade.
    auto applyAll = [this](const Side& side, void (CardManager::*apply)(int)) {
        // Sets the last level card by card before applying, so with levels 2, 0 and 5 card 0 is
        // looked up at 2 and card 1 at 0. Afterwards the last level is that of the final card.
        for (int i = 0; i < static_cast<int>(side.levels->size()); ++i) {
            *side.last = (*side.levels)[static_cast<size_t>(i)];
            (this->*apply)(i);
        }
    };
    applyAll(UnitSide(), &CardManager::ApplyUnitStats);
    applyAll(PowerupSide(), &CardManager::ApplyPowerupEffect);
}

// Works like ApplyUnitStats but with `lastPowerupLevel`, and both effects come from the `damages`
// table. A card without upgrade info keeps its current effect.
void CardManager::ApplyPowerupEffect(int card) {
    GameObject* holder = ChildObject(powerupUpgradeInfoParent, card);
    UpgradeInfo* info = holder ? holder->GetComponent<UpgradeInfo>() : nullptr;
    if (!info) return;
    auto effect = [&](float current) {
        return static_cast<float>(LevelEntry(info->damages, lastPowerupLevel, static_cast<int>(current)));
    };
    switch (card) {
        case kHealCard:
            // For healing, the entry in the `damages` table is the amount healed.
            healAmount = effect(healAmount);
            break;
        case kMineCard:
            // Every mine the powerup lays is a clone of the template, blast pool and all.
            if (mineAreaDamager) SetAreaDamage(mineAreaDamager.get(), effect(mineAreaDamager->damage));
            break;
        // Other powerups have no stat here that depends on their level.
        default:
            break;
    }
}

// ---- the battle hand's locks -------------------------------------------------------------

void CardManager::UnitLost(HealthController& unit) {
    // Removes each entry that points to this unit; one that is not listed leaves the list as it
    // is.
    std::erase_if(armyHealthControllers, [&unit](const auto& h) { return h == &unit; });
}

// Compares the coins with each card's cost, so it has to run again whenever the coins or the hand
// change for the locks to be right.
void CardManager::CheckCardLocks() {
    if (!gameManager) return;
    auto showLock = [this](GameObject* card, GameObject* lock) {
        // The lock shows only while coins are below the cost: with a cost of 5, 4 coins lock the
        // card and 5 unlock it. A card without a CardState keeps its lock as it is.
        CardState* state = card ? card->GetComponent<CardState>() : nullptr;
        if (state && lock) lock->SetActive(gameManager->coinCount < state->cardValue);
    };
    // A unit card's lock follows it through the hand; every powerup card keeps its own lock.
    for (size_t k = 0; k < currentCards.size() && k < inGameCurrentLocks.size(); ++k)
        showLock(currentCards[k].get(), inGameCurrentLocks[k].get());
    // Goes over all powerup cards, equipped or not, since their locks are indexed by card.
    for (int i = 0; i < static_cast<int>(powerupCards.size()); ++i)
        showLock(At(powerupCards, i), At(inGamePowerupLocks, i));
}

void CardManager::Reflect(TypeBuilder<CardManager>& r) {
    // The quoted names are registered separately from the C++ identifiers, so renaming a member
    // does not change the name it is known by here.
    r.Field("inGameCardsParent", &CardManager::inGameCardsParent)
        .Field("powerupCards", &CardManager::powerupCards)
        .Field("currentCards", &CardManager::currentCards)
        .Field("inGameCurrentLocks", &CardManager::inGameCurrentLocks)
        .Field("cardLevels", &CardManager::cardLevels)
        .Field("powerupCardLevels", &CardManager::powerupCardLevels)
        .Field("gameManager", &CardManager::gameManager)
        .Field("slotsParent", &CardManager::slotsParent)
        .Field("slotLocks", &CardManager::slotLocks)
        .Field("usingCardsParent", &CardManager::usingCardsParent)
        .Field("allCardsParent", &CardManager::allCardsParent)
        .Field("cardLocks", &CardManager::cardLocks)
        .Field("unlockedCardCounts", &CardManager::unlockedCardCounts)
        .Field("cardLevelText1", &CardManager::cardLevelText1)
        .Field("cardLevelText2", &CardManager::cardLevelText2)
        .Field("infoPanels", &CardManager::infoPanels)
        .Field("upgradeInfoParent", &CardManager::upgradeInfoParent)
        .Field("rocketmanAreaDamager", &CardManager::rocketmanAreaDamager)
        .Field("antiTankAreaDamager", &CardManager::antiTankAreaDamager)
        .Field("lastCardLevel", &CardManager::lastCardLevel)
        .Field("powerupSlots", &CardManager::powerupSlots)
        .Field("powerupSlotLocks", &CardManager::powerupSlotLocks)
        .Field("usingPowerupCards", &CardManager::usingPowerupCards)
        .Field("allPowerupCards", &CardManager::allPowerupCards)
        .Field("currentPowerupCards", &CardManager::currentPowerupCards)
        .Field("inGamePowerupLocks", &CardManager::inGamePowerupLocks)
        .Field("unlockedPowerupCardCounts", &CardManager::unlockedPowerupCardCounts)
        .Field("powerupCardLocks", &CardManager::powerupCardLocks)
        .Field("powerupCardLevelText1", &CardManager::powerupCardLevelText1)
        .Field("powerupCardLevelText2", &CardManager::powerupCardLevelText2)
        .Field("infoPowerupPanels", &CardManager::infoPowerupPanels)
        .Field("powerupUpgradeInfoParent", &CardManager::powerupUpgradeInfoParent)
        .Field("mineAreaDamager", &CardManager::mineAreaDamager)
        .Field("lastPowerupLevel", &CardManager::lastPowerupLevel)
        .Field("healAmount", &CardManager::healAmount)
        .Method("CheckCardLocks", &CardManager::CheckCardLocks)
        .Method("LoadUsingCards", &CardManager::LoadUsingCards)
        .Method("LoadUsingPowerupCards", &CardManager::LoadUsingPowerupCards)
        .Method("CheckLockForMenuCards", &CardManager::CheckLockForMenuCards)
        .Method("CheckLockForMenuPowerupCards", &CardManager::CheckLockForMenuPowerupCards)
        .Method("EquipCard", &CardManager::EquipCard)
        .Method("UnequipCard", &CardManager::UnequipCard)
        .Method("EquipPowerupCard", &CardManager::EquipPowerupCard)
        .Method("UnequipPowerupCard", &CardManager::UnequipPowerupCard)
        .Method("UpgradeCard", &CardManager::UpgradeCard)
        .Method("UpgradePowerupCard", &CardManager::UpgradePowerupCard)
        .Method("UpgradeForce0", &CardManager::UpgradeForce0)
        .Method("UpgradeForce1", &CardManager::UpgradeForce1)
        .Method("UpgradeForce2", &CardManager::UpgradeForce2)
        .Method("UpgradeForce3", &CardManager::UpgradeForce3)
        .Method("ApplyCardLevels", &CardManager::ApplyCardLevels);
    ReflectBattle(r);
}

}  // namespace game
