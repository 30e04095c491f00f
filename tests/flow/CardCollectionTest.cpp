// The menu's card collection: slots, equipping, upgrades, unlocks, the information panels, the
// menu pages and the stats a card's level gives its units in the next battle.
#include <gtest/gtest.h>

#include "FlowFixture.h"
#include "game/army/RiflemanController.h"
#include "game/cards/CardManager.h"
#include "game/cards/InfoPanel.h"
#include "game/cards/MenuController.h"
#include "game/cards/UpgradeInfo.h"
#include "game/combat/AreaDamager.h"
#include "game/combat/Enabler.h"
#include "game/combat/HealthController.h"
#include "platform/math/Quaternion.h"
#include "platform/runtime/Debug.h"
#include "platform/runtime/Time.h"
#include "platform/services/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

namespace game {
namespace {

using namespace platform;

constexpr int kCards = 4;

// Tests change the store first, then call LoadScene, then Tick. Anything a test alters between
// LoadScene and Tick is seen by what the managers do on their first frame, but not by what they
// did on waking.
class CardCollectionTest : public FlowFixture {
protected:
    // Four unit cards and two powerup cards (the heal, the mine), wired as the menu's content wires them; nothing wakes
    // until everything is there.
    void LoadScene() {
        // The old scene is replaced as a whole and time starts again, so objects and pending
        // timers of the previous case cannot reach this one. The store is left alone because the
        // case has just installed its own.
        if (gm) {  // a case of a table: the game scene is loaded again
            scene_ = std::make_unique<Scene>("Test");
            Scene::SetActive(scene_.get());
            Time::Reset();
        }
        scene().SuspendLifecycle();
        gm = Spawn<GameManager>("GameManager");
        cards = Spawn<CardManager>("CardManager");
        gm->cardManager = cards;
        for (int i = 0; i < 15; ++i) gm->tutParts.emplace_back(Hidden("Hint" + std::to_string(i)));
        GameObject* hand = Make("Hand");
        GameObject* slots = Make("Slots");
        GameObject* pictures = Make("Pictures");
        GameObject* entries = Make("Entries");
        GameObject* stats = Make("Stats");
        cards->inGameCardsParent = hand->transform();
        cards->slotsParent = slots->transform();
        cards->usingCardsParent = pictures->transform();
        cards->allCardsParent = entries->transform();
        cards->upgradeInfoParent = stats->transform();
        // Four slots match the keys slots0 to slots3, and child p of the slots' parent pairs with
        // slotLocks[p].
        for (int p = 0; p < 4; ++p) {
            Make("Slot" + std::to_string(p), slots);
            cards->slotLocks.emplace_back(Make("SlotLock" + std::to_string(p)));
        }
        // Every list and parent is filled in card order, since a card is known by its index alone:
        // child i of the hand, entry i, lock i and panel i all belong to card i.
        for (int i = 0; i < kCards; ++i) {
            std::string n = std::to_string(i);
            Hidden("Card" + n, hand);
            cards->inGameLocks.emplace_back(Hidden("HandLock" + n));
            Hidden("Picture" + n, pictures);
            // The button starts switched off and the lock starts shown, so an unlocked card proves
            // that the manager changed both.
            Make("Entry" + n, entries)->AddComponent<Button>()->interactable = false;
            cards->cardLocks.emplace_back(Make("CardLock" + n));
            cards->cardLevelText1.emplace_back(Label("Level1_" + n));
            cards->cardLevelText2.emplace_back(Label("Level2_" + n));
            auto* info = Make("Stats" + n, stats)->AddComponent<UpgradeInfo>();
            // The tables have four rows but the panel has two prices, so a card can be bought up
            // to level 3 and the fourth row stays out of reach. Level n reads row n - 1.
            info->damages = {60, 70, 80, 92};
            info->healths = {1000, 1100, 1200, 1320};
            cards->infoPanels.emplace_back(Panel(i, info, {60, 120}));
        }
        // Each of the 30 levels unlocks two cards unless a test replaces the table.
        cards->unlockedCardCounts = std::vector<int>(30, 2);
        for (const char* name : {"Heal", "Mine"}) {
            GameObject* card = Hidden(name);
            // The list is still empty for the heal, so it stands at x 100 and the mine at x -100.
            // These starting positions are the hand's two places that equipped powerups are later
            // moved between.
            card->AddComponent<RectTransform>()->anchoredPosition =
                Vector2(cards->powerupCards.empty() ? 100 : -100, 0);
            cards->powerupCards.emplace_back(card);
            cards->allPowerupCards.emplace_back(Make(std::string(name) + "Entry"));
            cards->infoPowerupPanels.emplace_back(
                Panel(static_cast<int>(cards->infoPowerupPanels.size()), nullptr, {80}));
        }
        cards->powerupSlots = {Make("PowerupSlot0"), Make("PowerupSlot1")};
        scene().ResumeLifecycle();
    }
    // Builds a panel as for a card that is not equipped: the equip button shows and the unequip
    // button is hidden. A null info is allowed, as the powerup panels have none.
    InfoPanel* Panel(int index, UpgradeInfo* info, std::vector<int> prices) {
        auto* panel = Hidden("Panel")->AddComponent<InfoPanel>();
        panel->panelIndex = index;
        panel->upgradeInfo = info;
        panel->upgradePrices = std::move(prices);
        panel->levelText = Label("LevelText");
        panel->damageText = Label("DamageText");
        panel->healthText = Label("HealthText");
        panel->upgradePriceText = Label("PriceText");
        panel->equipBtn = Make("Equip");
        panel->unequipBtn = Hidden("Unequip");
        return panel;
    }
    // A slot stores the card's index plus one, so 3 means card 2. Zero is an empty slot and -1 a
    // locked one.
    int Slot(int p) { return Prefs::GetInt("slots" + std::to_string(p)); }
    GameObject* HandCard(int i) { return cards->inGameCardsParent->GetChild(i)->gameObject(); }
    GameObject* Entry(int i) { return cards->allCardsParent->GetChild(i)->gameObject(); }

    GameManager* gm = nullptr;
    CardManager* cards = nullptr;
};

TEST_F(CardCollectionTest, EquipFillsTheLowestEmptySlotAndAFullRowChangesNothing) {
    LoadScene();
    Tick();
    EXPECT_EQ(cards->currentCards.size(), 2u);  // the first run's cards 0 and 1, loaded at creation
    // Slots 0 and 1 are taken, so card 2 goes into slot 2. The entry leaves the collection while
    // the hand card appears, and the panel swaps its two buttons.
    cards->EquipCard(2);
    EXPECT_EQ(Slot(2), 3);
    EXPECT_TRUE(HandCard(2)->activeSelf());
    EXPECT_FALSE(Entry(2)->activeSelf());
    EXPECT_TRUE(cards->infoPanels[2]->unequipBtn->activeSelf());
    EXPECT_FALSE(cards->infoPanels[2]->equipBtn->activeSelf());

    // Earlier messages are dropped so that the one found below must come from this call.
    Debug::Clear();
    cards->EquipCard(3);  // slot 3 is still locked
    EXPECT_TRUE(Debug::Contains("slots are full"));
    EXPECT_FALSE(HandCard(3)->activeSelf());
    EXPECT_EQ(Slot(3), -1);

    cards->EquipCard(1);  // already in slot 1
    EXPECT_EQ(Slot(0), 1);
    EXPECT_EQ(cards->currentCards.size(), 3u);

    // Taking the card out empties its slot and removes its lock from the current locks together
    // with the card. The two lists must stay the same length because they are matched by index.
    cards->UnequipCard(0);
    EXPECT_EQ(Slot(0), 0);
    EXPECT_FALSE(HandCard(0)->activeSelf());
    EXPECT_TRUE(Entry(0)->activeSelf());
    EXPECT_TRUE(cards->infoPanels[0]->equipBtn->activeSelf());
    EXPECT_EQ(cards->inGameCurrentLocks.size(), 2u);
    cards->UnequipCard(0);  // in no slot any more
    EXPECT_EQ(cards->currentCards.size(), 2u);

    // Card 3 takes slot 0, the lowest one free, yet goes to the end of the current cards, which
    // now hold cards 1, 2 and 3. The lists follow the order of equipping, not the order of the
    // slots.
    cards->EquipCard(3);
    EXPECT_EQ(Slot(0), 4);
    EXPECT_EQ(store_->saved().at("slots0"), 4);
    ASSERT_EQ(cards->currentCards.size(), 3u);
    EXPECT_EQ(cards->currentCards[2].get(), HandCard(3));
    EXPECT_EQ(cards->inGameCurrentLocks[2].get(), cards->inGameLocks[3].get());
}

TEST_F(CardCollectionTest, ASlotHoldingACardTheGameNoLongerHasIsEmptiedAndUsable) {
    // The stored 9 stands for card 8, while the scene has cards 0 to 3.
    InstallStore({{"currentLevel", 3}, {"slots0", 1}, {"slots1", 9}, {"slots2", 0}, {"slots3", -1}});
    LoadScene();
    Tick();
    EXPECT_TRUE(Debug::Contains("\"slots1\" holds card 8"));
    EXPECT_EQ(cards->currentCards.size(), 1u);
    // Card 2 lands in slot 1 although slot 2 is empty too, which shows that the bad value was
    // cleared and not merely skipped.
    cards->EquipCard(2);
    EXPECT_EQ(Slot(1), 3);
}

TEST_F(CardCollectionTest, TheFourthSlotOpensOnLevelTenOnly) {
    // The levels on both sides of ten are tried because passing it is not enough: at level 11 a
    // slot still stored as -1 stays locked.
    for (int level : {9, 10, 11}) {
        InstallStore({{"currentLevel", level}, {"slots0", 1}, {"slots1", 2}, {"slots2", 3}, {"slots3", -1}});
        LoadScene();
        Tick();
        EXPECT_EQ(Slot(3), level == 10 ? 0 : -1) << "level " << level;
        EXPECT_EQ(cards->slotLocks[3]->activeSelf(), level != 10) << "level " << level;
        // With the first three slots full, the fourth is the one place left. Card 3 is stored
        // there as 4 at level 10, and elsewhere the equip leaves the -1 untouched.
        cards->EquipCard(3);
        EXPECT_EQ(Slot(3), level == 10 ? 4 : -1) << "level " << level;
    }
}

TEST_F(CardCollectionTest, AnUpgradeCostsThePanelsPriceAndShowsTheNextLevel) {
    struct Case {
        int money;
        bool upgrades;
    };
    // The first price is 60, so 60 coins are just enough and leave 0, while 59 must change neither
    // the money nor the level.
    for (Case c : {Case{60, true}, Case{59, false}}) {
        InstallStore({{"currentLevel", 3}, {"moneyCount", c.money}});
        LoadScene();
        Tick();
        InfoPanel* panel = cards->infoPanels[1].get();
        Debug::Clear();
        // Loading may save on its own, so saves are counted from here. A single save for both
        // values means no stored state can have the money taken without the level gained.
        int saves = store_->saveCount();
        cards->UpgradeCard(1);
        EXPECT_EQ(Debug::Contains("not enough money"), !c.upgrades) << c.money;
        EXPECT_EQ(store_->saveCount(), saves + (c.upgrades ? 1 : 0)) << "money and level in one save";
        EXPECT_EQ(gm->moneyCount, c.upgrades ? 0 : 59);
        EXPECT_EQ(store_->saved().at("moneyCount"), c.upgrades ? 0 : 59);
        EXPECT_EQ(cards->cardLevels[1], c.upgrades ? 2 : 1);
        EXPECT_EQ(store_->saved().at("cardLevels1"), c.upgrades ? 2 : 1);
        if (!c.upgrades) continue;
        EXPECT_EQ(cards->cardLevelText1[1]->text, "2");
        EXPECT_EQ(cards->cardLevelText2[1]->text, "2");
        EXPECT_EQ(cards->lastCardLevel, 2);
        EXPECT_EQ(panel->levelText->text, "2");
        // Level 2 reads row 1: damage 70 with 80 - 70 = 10 to gain, health 1100 with 1200 - 1100 =
        // 100 to gain. The price shown is the second one, 120, for going on to level 3.
        EXPECT_EQ(panel->damageText->text, "70<color=green> (+10)</color>");
        EXPECT_EQ(panel->healthText->text, "1100<color=green> (+100)</color>");
        EXPECT_EQ(panel->upgradePriceText->text, "120");
    }
}

TEST_F(CardCollectionTest, AtTheEndOfThePriceTableTheCardIsAtItsMaximum) {
    InstallStore({{"currentLevel", 3}, {"moneyCount", 1000}, {"slots0", 1}, {"cardLevels0", 3}});
    LoadScene();
    Tick();
    // The upgrade from level n costs price n - 1, so level 3 would need a third price. The call
    // then takes nothing, even with 1000 coins at hand.
    cards->UpgradeCard(0);  // two prices: level 3 is the last
    EXPECT_EQ(cards->cardLevels[0], 3);
    EXPECT_EQ(gm->moneyCount, 1000);
    InfoPanel* panel = cards->infoPanels[0].get();
    panel->UpdateInfoPanel(3);
    // No green gain is shown although the table has a further row of 92, because the end of the
    // prices decides the maximum and not the end of the stats.
    EXPECT_EQ(panel->damageText->text, "80");
    EXPECT_EQ(panel->upgradePriceText->text, InfoPanel::kMaxPrice);
    // A stored level past every table shows the last row rather than reading past it.
    panel->UpdateInfoPanel(9);
    EXPECT_EQ(panel->damageText->text, "92");
}

TEST_F(CardCollectionTest, APanelShowsTheValueOfItsLevelAndTheGreenGainOfTheNext) {
    LoadScene();
    auto* info = Make("Info")->AddComponent<UpgradeInfo>();
    info->damages = {10, 14, 19, 25};
    InfoPanel* panel = Panel(0, info, {10, 20, 30});
    panel->UpdateInfoPanel(3);
    // Level 3 reads 19, and the next row gives 25 - 19 = 6. The gain appears here because a third
    // price exists, unlike in the panels LoadScene builds.
    EXPECT_EQ(panel->damageText->text, "19<color=green> (+6)</color>");
    EXPECT_EQ(panel->level, 1) << "the field keeps the level first shown";
}

TEST_F(CardCollectionTest, TheLevelsCountUnlocksTheFirstCardsAndClampsWhatIsOutOfRange) {
    struct Case {
        int storedLevel;
        int count;
        int unlocked;
    };
    // The first three cases vary the stored level around a valid count. The last two keep level 5
    // and give counts outside 0 to 4, which must end at 4 and 0 unlocked cards.
    for (Case c : {Case{5, 3, 3}, Case{0, 3, 3}, Case{-7, 3, 3}, Case{5, 9, kCards}, Case{5, -2, 0}}) {
        InstallStore({{"currentLevel", c.storedLevel}});
        LoadScene();
        // All other rows are zero, so reading the wrong level's row would unlock nothing and fail
        // the case. Replacing the table after the load works because it is read on the first
        // frame.
        cards->unlockedCardCounts = std::vector<int>(30, 0);
        // A stored level below 1 (the chooser can store one) reads level 1's count.
        cards->unlockedCardCounts[c.storedLevel < 1 ? 0 : c.storedLevel - 1] = c.count;
        Tick();
        for (int i = 0; i < kCards; ++i) {
            EXPECT_EQ(Entry(i)->GetComponent<Button>()->interactable, i < c.unlocked) << c.storedLevel << " card " << i;
            EXPECT_EQ(cards->cardLocks[i]->activeSelf(), i >= c.unlocked) << c.storedLevel << " card " << i;
        }
    }
}

TEST_F(CardCollectionTest, ACardsLevelReachesItsTemplateAndThePooledExplosionsAlreadyBuilt) {
    // Each stored level picks a different row, so a value taken from the wrong card shows up: card
    // 0 at level 3 gives 80 and 1200, card 1 at level 2 gives 70 and 1100.
    InstallStore({{"currentLevel", 3},
                  {"slots0", 1},
                  {"cardLevels0", 3},
                  {"cardLevels1", 2},
                  {"cardLevels2", 1},
                  {"cardLevels3", 1},
                  {"powerupCardLevels0", 2},
                  {"powerupCardLevels1", 3}});
    LoadScene();
    // The children stand in powerup order, the heal first. At level 2 it heals 360, and the mine
    // at level 3 does 2000.
    GameObject* effects = Make("Effects");
    Make("Heal", effects)->AddComponent<UpgradeInfo>()->damages = {300, 360, 420};
    Make("Mine", effects)->AddComponent<UpgradeInfo>()->damages = {1500, 1750, 2000, 2300};
    cards->powerupUpgradeInfoParent = effects->transform();
    // The blast sits inside the mine's own template, so changing its damage there is enough for
    // each mine copied afterwards.
    GameObject* mineTemplate = Hidden("MineSet");
    GameObject* mineBlasts = Make("Blasts", mineTemplate);
    auto* minePool = mineBlasts->AddComponent<Enabler>();
    GameObject* mineBlast = Hidden("Template", mineBlasts);
    cards->mineAreaDamager = mineBlast->AddComponent<AreaDamager>();
    cards->mineAreaDamager->damage = 1500;
    minePool->theObject = mineBlast;
    // The units stand in card order as well, the rifleman for card 0 and the rocketman for card 1.
    // The rifleman's damage is kept on his controller, the rocketman's on his explosion.
    GameObject* units = Make("Units");
    GameObject* rifleman = Hidden("Rifleman", units);
    rifleman->AddComponent<RiflemanController>();
    rifleman->AddComponent<HealthController>();
    GameObject* rocketman = Hidden("Rocketman", units);
    rocketman->AddComponent<HealthController>();
    GameObject* blasts = Make("Blasts", rocketman);
    auto* pool = blasts->AddComponent<Enabler>();
    GameObject* blast = Hidden("Template", blasts);
    cards->rocketmanAreaDamager = blast->AddComponent<AreaDamager>();
    pool->theObject = blast;
    // This explosion was copied before the levels are applied. It no longer follows its template,
    // so the pool's existing objects have to be updated one by one.
    GameObject* built = Hidden("Clone", blasts);
    built->AddComponent<AreaDamager>();
    pool->objects = {built};
    cards->mainObjectsParent = units->transform();
    Tick();
    cards->ApplyCardLevels();
    EXPECT_EQ(rifleman->GetComponent<RiflemanController>()->damage, 80);
    EXPECT_EQ(rifleman->GetComponent<HealthController>()->maxHealth, 1200);
    EXPECT_EQ(cards->rocketmanAreaDamager->damage, 70);
    EXPECT_EQ(built->GetComponent<AreaDamager>()->damage, 70);
    EXPECT_EQ(rocketman->GetComponent<HealthController>()->maxHealth, 1100);
    EXPECT_EQ(cards->healAmount, 360);
    EXPECT_EQ(cards->mineAreaDamager->damage, 2000);
    GameObject* laid = scene().Instantiate(*mineTemplate, Vector3(), Quaternion::identity());
    // The search includes inactive objects because the blast inside the mine is still switched
    // off.
    EXPECT_EQ(laid->GetComponentInChildren<AreaDamager>(true)->damage, 2000) << "a mine laid from the template";
}

TEST_F(CardCollectionTest, EquippedPowerupsTakeTheHandsPlacesInEquipOrder) {
    // The stored 2 is powerup card 1, the mine, by the same index plus one rule as the unit slots.
    InstallStore({{"currentLevel", 8}, {"powerupSlots0", 2}});
    LoadScene();
    Tick();
    auto place = [&](int card) {
        return cards->powerupCards[static_cast<size_t>(card)]->GetComponent<RectTransform>()->anchoredPosition;
    };
    ASSERT_EQ(cards->currentPowerupCards.size(), 1u);
    EXPECT_TRUE(cards->powerupCards[1]->activeSelf());
    EXPECT_FALSE(cards->powerupCards[0]->activeSelf());
    EXPECT_EQ(place(1), Vector2(100, 0)) << "the mine alone takes the first place";
    // The heal goes into the second slot and so takes the second place, although it stood at the
    // first one when the scene was built.
    cards->EquipPowerupCard(0);
    EXPECT_EQ(Prefs::GetInt("powerupSlots1"), 1);
    EXPECT_EQ(place(0), Vector2(-100, 0));
    // Places go by position among the equipped cards, so the heal moves up even though its slot is
    // still the second.
    cards->UnequipPowerupCard(1);
    EXPECT_EQ(place(0), Vector2(100, 0)) << "the heal closes the gap";
}

TEST_F(CardCollectionTest, EquippingTutorialStepsComeInOrderAndTheEquipEndsThem) {
    InstallStore({{"currentLevel", 6}});
    LoadScene();
    auto* menu = Spawn<MenuController>("Menu");
    menu->gameManager = gm;
    // The third page starts visible so that choosing it again can be told from showing it for the
    // first time.
    menu->panels = {Hidden("Page0"), Hidden("Page1"), Make("Page2")};
    GameObject* panels = Make("Panels");
    menu->infoPanelsParent = panels->transform();
    Hidden("Info0", panels);
    Hidden("Info1", panels);
    Hidden("Info2", panels);
    // The tutorial starts a while after the load, so its first step can be checked only once that
    // delay has run out.
    RunFor(1.1f);
    ASSERT_EQ(gm->tutIndex, 9);
    menu->EnableInfoCardPanel(2);  // before a page: not this step
    EXPECT_EQ(gm->tutIndex, 9);
    EXPECT_TRUE(panels->transform()->GetChild(2)->gameObject()->activeSelf());
    menu->EnablePanel(2);  // the page already shown stays shown
    EXPECT_TRUE(menu->panels[2]->activeSelf());
    // Moving on swaps the hints: the new step's part appears and the previous one goes. In both
    // moves seen here the part shown is two below the step number.
    EXPECT_EQ(gm->tutIndex, 10);
    EXPECT_TRUE(gm->tutParts[8]->activeSelf());
    EXPECT_FALSE(gm->tutParts[7]->activeSelf());
    menu->EnableInfoCardPanel(2);
    EXPECT_EQ(gm->tutIndex, 11);
    EXPECT_TRUE(gm->tutParts[9]->activeSelf());
    cards->EquipCard(2);
    EXPECT_EQ(gm->tutIndex, 12);
    EXPECT_FALSE(gm->tutorial);
    EXPECT_FALSE(gm->tutParts[6]->activeSelf());
    // The finish is stored, so the tutorial counts as done in later runs.
    EXPECT_EQ(store_->saved().at("equipCardTut"), 1);
}

TEST_F(CardCollectionTest, PlayHalfwayThroughAnEquippingTutorialEndsItWithoutStoringIt) {
    // The two waits press play on either side of the delayed start: at 0.5 seconds the tutorial is
    // still pending, at 1.1 it is under way.
    for (float wait : {0.5f, 1.1f}) {
        InstallStore({{"currentLevel", 4}, {"cycleCount", 0}, {"moneyCount", 100}});
        LoadScene();
        RunFor(wait);
        gm->PlayBtn();
        EXPECT_FALSE(gm->tutorial) << wait;
        EXPECT_TRUE(gm->mainGameIsRunning) << wait;
        RunFor(1.0f);  // a pending start of the tutorial never comes
        EXPECT_FALSE(gm->tutorial) << wait;
        EXPECT_FALSE(gm->tutParts[10]->activeSelf()) << wait;
        // The key must stay absent and not be zero, so that the player can still be given the
        // tutorial later.
        EXPECT_FALSE(Prefs::HasKey("equipPowerupCardTut")) << wait;
    }
    // An empty store means a first run at level 1, where pressing play must leave the tutorial in
    // charge and the battle stopped.
    InstallStore({});
    LoadScene();
    RunFor(0.5f);
    gm->PlayBtn();  // the battle tutorial of level 1 is never cut short
    EXPECT_TRUE(gm->tutorial);
    EXPECT_FALSE(gm->mainGameIsRunning);
}

}  // namespace
}  // namespace game
