/*
 * Checks how the card manager and the game manager start together and how coin changes reach the
 * hand. LoadScene builds both with the lifecycle suspended, so waking happens in one go with the
 * card manager first, although it depends on progress that the game manager loads. The results of
 * that waking are read straight from the store and the lists, with no frame in between. The later
 * cases change coins through the game manager and look at the locks the card manager keeps.
 */
#include <gtest/gtest.h>

#include "FlowFixture.h"
#include "game/cards/CardManager.h"
#include "game/cards/CardState.h"
#include "platform/services/Prefs.h"

namespace game {
namespace {

using namespace platform;

class CardManagerTest : public FlowFixture {
protected:
    // Built as a scene load builds it: nothing wakes until every object is there, the card
    // manager first in scene order.
    void LoadScene(int handCards) {
        scene().SuspendLifecycle();
        GameObject* hand = Make("Hand");
        for (int i = 0; i < handCards; ++i) Make("Card" + std::to_string(i), hand);
        cards = Spawn<CardManager>("CardManager");
        cards->inGameCardsParent = hand->transform();
        cards->powerupCards = {Hidden("Mine"), Hidden("Heal")};
        gm = Spawn<GameManager>("GameManager");
        gm->cardManager = cards;
        scene().ResumeLifecycle();
    }
    // The card stays hidden, so its own start never runs and the price is the one thing that
    // matters.
    GameObject* HandCard(int price) {
        GameObject* card = Hidden("HandCard");
        card->AddComponent<CardState>()->cardValue = price;
        return card;
    }

    CardManager* cards = nullptr;
    GameManager* gm = nullptr;
};

TEST_F(CardManagerTest, FirstRunWritesSlotsAndCardLevelsAfterTheProgress) {
    LoadScene(3);
    // The card manager finds the game manager itself; LoadScene sets just the opposite link.
    EXPECT_EQ(cards->gameManager.get(), gm);
    EXPECT_EQ(cards->cardLevels, (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(cards->powerupCardLevels, (std::vector<int>{1, 1}));
    EXPECT_EQ(store_->saved().at("currentLevel"), 1);
    EXPECT_EQ(store_->saved().at("slots3"), -1);
    EXPECT_EQ(store_->saved().at("cardLevels2"), 1);
    EXPECT_EQ(store_->saveCount(), 2);  // progress first, then the cards
}

TEST_F(CardManagerTest, LevelTenFromTheStoreOpensTheFourthSlotWhateverTheSceneOrder) {
    // Slot 3 is stored as locked. Opening it needs the level before the slots are read, so the
    // progress must be loaded even when the card manager wakes first.
    InstallStore({{"currentLevel", 10},
                  {"cycleCount", 0},
                  {"moneyCount", 5},
                  {"slots0", 1},
                  {"slots1", 2},
                  {"slots2", 0},
                  {"slots3", -1},
                  {"cardLevels0", 3},
                  {"cardLevels1", 2}});
    LoadScene(2);
    EXPECT_EQ(store_->saved().at("slots3"), 0);
    EXPECT_EQ(cards->cardLevels, (std::vector<int>{3, 2}));
}

TEST_F(CardManagerTest, EveryCoinChangeShowsTheLocksOfTheCardsTheCoinsDoNotCover) {
    LoadScene(2);
    cards->currentCards = {HandCard(50), HandCard(120)};
    // The locks start in opposite states so that both checks below need a real update.
    cards->inGameCurrentLocks = {Hidden("Lock0"), Make("Lock1")};
    gm->coinCount = 100;
    gm->ChangeCoin(20);
    EXPECT_FALSE(cards->inGameCurrentLocks[0]->activeSelf());
    EXPECT_FALSE(cards->inGameCurrentLocks[1]->activeSelf());  // exactly the price is enough
    // 120 - 71 leaves 49, one short of the cheaper card, so both locks must show.
    gm->ChangeCoin(-71);
    EXPECT_TRUE(cards->inGameCurrentLocks[0]->activeSelf());
    EXPECT_TRUE(cards->inGameCurrentLocks[1]->activeSelf());
    EXPECT_EQ(gm->coinCount, 49);
}

TEST_F(CardManagerTest, HandCardShowsItsPriceOnItsFirstFrame) {
    LoadScene(0);
    auto* card = Spawn<CardState>("Card");
    // The price is set after the card has woken, so the label has to be written on the first frame
    // and not on waking.
    card->cardValue = 90;
    card->coinText = Label("Price");
    Tick();
    EXPECT_EQ(card->coinText->text, "90");
}

}  // namespace
}  // namespace game
