/*
 * Exercises loading, repairing and completing saved progress against a store the tests can seed
 * and inspect. Tests put values in with InstallStore, call LoadProgress, PrepareCardKeys or both,
 * then look at two places: Prefs::GetInt gives the current value, while store_->saved() gives what
 * the last save wrote. The save count tells a plain write from a durable one, so a changed value
 * with a count of 0 is an expected result in some tests. The key tests at the end need no store.
 */
#include <gtest/gtest.h>

#include <climits>

#include "FlowFixture.h"
#include "game/flow/SavedProgress.h"
#include "platform/runtime/Debug.h"
#include "platform/services/Prefs.h"

namespace game {
namespace {

using platform::Prefs;
using platform::PrefsValues;

class SavedProgressTest : public FlowFixture {};

// The saved map is compared whole, so LoadProgress may not write card or slot keys here; those
// come from PrepareCardKeys.
TEST_F(SavedProgressTest, FreshStoreStartsAtLevelOneWithHundredMoneyAndSavesIt) {
    Progress p = LoadProgress();
    EXPECT_EQ(p.currentLevel, 1);
    EXPECT_EQ(p.cycleCount, 0);
    EXPECT_EQ(p.moneyCount, 100);
    EXPECT_EQ(store_->saved(), (PrefsValues{{"currentLevel", 1}, {"cycleCount", 0}, {"moneyCount", 100}}));
    EXPECT_EQ(store_->saveCount(), 1);
}

// Level 30 is the highest that loads unchanged; 31 in the next test already rolls over.
TEST_F(SavedProgressTest, StoredProgressIsReadWithoutWriting) {
    InstallStore({{"currentLevel", 30}, {"cycleCount", 2}, {"moneyCount", 345}});
    Progress p = LoadProgress();
    EXPECT_EQ(p.currentLevel, 30);
    EXPECT_EQ(p.cycleCount, 2);
    EXPECT_EQ(p.moneyCount, 345);
    EXPECT_EQ(store_->saveCount(), 0);
}

TEST_F(SavedProgressTest, LevelAfterTheLastStartsTheNextCycleAtElevenWithoutASave) {
    InstallStore({{"currentLevel", 31}, {"cycleCount", 0}, {"moneyCount", 7}});
    Progress p = LoadProgress();
    EXPECT_EQ(p.currentLevel, 11);
    EXPECT_EQ(p.cycleCount, 1);
    EXPECT_EQ(Prefs::GetInt("currentLevel"), 11);
    EXPECT_EQ(Prefs::GetInt("cycleCount"), 1);
    EXPECT_EQ(store_->saveCount(), 0);
    // Written only: the next save by anyone makes it durable.
    EXPECT_EQ(store_->saved().at("currentLevel"), 31);
}

struct RepairCase {
    const char* key;
    int stored;
    int expected;  // as stored when the game can play from it
};

// Combines the store fixture with a parameter, so each case starts from its own installed store.
class RepairTest : public SavedProgressTest, public ::testing::WithParamInterface<RepairCase> {
protected:
    // Loads a complete store with `key` at `value` as the game scene's creation steps read it.
    void LoadWith(const char* key, int value) {
        // The store is complete and its level is neither 10 nor past the last, so neither
        // defaults, the fourth slot nor a new cycle can cause a save. Any save counted comes from
        // the value under test.
        PrefsValues v{
            {"currentLevel", 5}, {"cycleCount", 0}, {"moneyCount", 50}, {"slots0", 1},      {"slots1", 2},
            {"slots2", 0},       {"slots3", -1},    {"cardLevels0", 2}, {"cardLevels1", 1}, {"powerupCardLevels0", 1}};
        // Each key used by the cases is already in the map, so this replaces a value and never
        // adds a key.
        v[key] = value;
        InstallStore(v);
        LoadProgress();
        // Two cards and one powerup match the card keys above. The level is a fixed 5, even when
        // the case stores another currentLevel.
        PrepareCardKeys(2, 1, 5);
    }
};

TEST_P(RepairTest, UnplayableValuesAreRaisedToTheNearestPlayableOneSaidAndSavedOthersStay) {
    const RepairCase& c = GetParam();
    LoadWith(c.key, c.stored);
    EXPECT_EQ(Prefs::GetInt(c.key), c.expected);
    // A case whose expected value equals its stored one must cause no save. For moneyCount at -1
    // the value becomes 0, one save follows and the log names the key and the old -1.
    const bool repaired = c.expected != c.stored;
    EXPECT_EQ(store_->saveCount(), repaired ? 1 : 0);
    if (repaired) {
        EXPECT_EQ(store_->saved().at(c.key), c.expected);
        EXPECT_TRUE(platform::Debug::Contains("saved progress: \"" + std::string(c.key) + "\" was " +
                                              std::to_string(c.stored)));
    }
}

// Levels are raised to 1 and money to 0. INT_MIN checks the lowest possible input, and INT_MAX
// staying put shows that card levels have no upper cap here.
INSTANTIATE_TEST_SUITE_P(
    SavedKeys, RepairTest,
    ::testing::Values(RepairCase{"currentLevel", 0, 1}, RepairCase{"currentLevel", -5, 1},
                      RepairCase{"currentLevel", INT_MIN, 1}, RepairCase{"currentLevel", 1, 1},
                      RepairCase{"moneyCount", -1, 0}, RepairCase{"moneyCount", INT_MIN, 0},
                      RepairCase{"moneyCount", 0, 0}, RepairCase{"cardLevels0", 0, 1},
                      RepairCase{"cardLevels1", INT_MIN, 1}, RepairCase{"powerupCardLevels0", -3, 1},
                      RepairCase{"cardLevels0", INT_MAX, INT_MAX},
                      // The chooser may store any slot or cycle; those are never the game's to mend.
                      RepairCase{"cycleCount", -7, -7}, RepairCase{"slots3", 0, 0}, RepairCase{"slots2", -9, -9}));

TEST(ProgressKeyTest, OnlyTheGamesKeysAndFamilyMembersWithPlainIndexes) {
    for (const char* key : {"currentLevel", "MusicState", "SFXState", "equipCardTut", "slots0", "slots3",
                            "powerupSlots12", "cardLevels7", "powerupCardLevels0"})
        EXPECT_TRUE(IsProgressKey(key)) << key;
    // An index must be present, unsigned, free of spaces and without a leading zero, so "slots0"
    // passes but "slots01" does not. 99999999999 is too large for a 32-bit int, and the match is
    // case-sensitive.
    for (const char* key : {"", "slots", "slots01", "slots-1", "slotsX", "cardLevels 1", "currentlevel",
                            "cardLevels99999999999", "extra"})
        EXPECT_FALSE(IsProgressKey(key)) << key;
}

TEST_F(SavedProgressTest, FirstRunCardKeysEquipTwoCardsLockTheFourthSlotAndLeavePowerupSlotsAbsent) {
    PrepareCardKeys(5, 2, 1);
    PrefsValues want{{"slots0", 1},
                     {"slots1", 2},
                     {"slots2", 0},
                     {"slots3", -1},
                     {"powerupCardLevels0", 1},
                     {"powerupCardLevels1", 1}};
    for (int i = 0; i < 5; ++i) want["cardLevels" + std::to_string(i)] = 1;
    EXPECT_EQ(store_->saved(), want);
    EXPECT_EQ(store_->saveCount(), 1);
    // The saved map can't show a value that was written but not saved, so the current values are
    // checked too.
    EXPECT_FALSE(Prefs::HasKey("powerupSlots0"));
}

struct SlotCase {
    int level;
    int storedSlot3;
    int expectedSlot3;
    bool saved;
};

class FourthSlotTest : public SavedProgressTest, public ::testing::WithParamInterface<SlotCase> {};

// The unlock is tied to level 10 exactly: -1 becomes 0 there but stays -1 at 9 and 11. A slot
// already holding 3 is kept, with no save.
TEST_P(FourthSlotTest, OpensOnlyWhenLevelTenIsAboutToBePlayed) {
    const SlotCase& c = GetParam();
    InstallStore({{"slots0", 1}, {"slots1", 2}, {"slots2", 0}, {"slots3", c.storedSlot3}, {"cardLevels0", 1}});
    PrepareCardKeys(1, 0, c.level);
    EXPECT_EQ(Prefs::GetInt("slots3"), c.expectedSlot3);
    EXPECT_EQ(store_->saveCount(), c.saved ? 1 : 0);
    if (c.saved) {
        EXPECT_EQ(store_->saved().at("slots3"), c.expectedSlot3);
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, FourthSlotTest,
                         ::testing::Values(SlotCase{10, -1, 0, true}, SlotCase{11, -1, -1, false},
                                           SlotCase{9, -1, -1, false}, SlotCase{10, 3, 3, false}));

TEST_F(SavedProgressTest, CardAddedAfterTheStoreWasWrittenGetsLevelOneWithoutASave) {
    InstallStore({{"slots0", 1},
                  {"slots1", 2},
                  {"slots2", 0},
                  {"slots3", -1},
                  {"cardLevels0", 4},
                  {"cardLevels1", 2},
                  {"powerupCardLevels0", 3}});
    // Three cards and two powerups against two and one stored: the missing indexes 2 and 1 start
    // at level 1, and the stored levels stay.
    PrepareCardKeys(3, 2, 5);
    EXPECT_EQ(Prefs::GetInt("cardLevels0"), 4);
    EXPECT_EQ(Prefs::GetInt("cardLevels1"), 2);
    EXPECT_EQ(Prefs::GetInt("cardLevels2"), 1);
    EXPECT_EQ(Prefs::GetInt("powerupCardLevels0"), 3);
    EXPECT_EQ(Prefs::GetInt("powerupCardLevels1"), 1);
    EXPECT_EQ(store_->saveCount(), 0);
}

// Stored values are found by this exact spelling, so padding or a separator would lose existing
// progress.
TEST(FamilyKeyTest, PrefixAndDecimalIndexWithoutSeparator) {
    EXPECT_EQ(FamilyKey("slots", 0), "slots0");
    EXPECT_EQ(FamilyKey("cardLevels", 12), "cardLevels12");
}

}  // namespace
}  // namespace game
