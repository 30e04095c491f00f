/*
 * Drives GameManager through whole battles on a scene built in code: start-up from stored
 * progress, the menu page, Play, win or loss, pause and speed, weapons, tutorials and money. A
 * test that needs particular progress installs a store before MakeManager, because Awake reads it
 * there; the first Tick then runs Start. Buttons are called as plain methods, and RunFor lets the
 * delayed end-of-level steps fall due in scaled time. Outcomes are read from the scene objects,
 * the labels, the in-memory store and the recorded analytics events.
 */
#include <gtest/gtest.h>

#include <climits>

#include "FlowFixture.h"
#include "game/combat/PlayerBase.h"
#include "game/flow/GameManager.h"
#include "platform/content/Reflection.h"
#include "platform/runtime/Debug.h"
#include "platform/runtime/Time.h"
#include "platform/services/Application.h"
#include "platform/services/Prefs.h"
#include "platform/ui/Image.h"

namespace game {
namespace {

using namespace platform;

// Holds the manager made last. Calling MakeManager twice in one test adds a second "Game" root
// beside the first, and from then on gm and its lists refer to the new one.
class GameManagerTest : public FlowFixture {
protected:
    // The game manager with every reference a test looks at; `Awake` runs here, `Start` on the first Tick.
    GameManager& MakeManager() {
        GameObject* root = Make("Game");
        root->SetActive(false);  // creation happens once the fields are set
        gm = root->AddComponent<GameManager>();
        for (int s = 0; s < 3; ++s) {
            gm->seasons.emplace_back(Hidden("Season" + std::to_string(s)));
            gm->levelTexts.emplace_back(Label("LevelText" + std::to_string(s)));
            gm->seasonTexts.emplace_back(Label("SeasonText" + std::to_string(s)));
            // The second season has no camera effect on purpose: a level from 11 to 20 then meets
            // the empty entry.
            gm->cameraFXs.emplace_back(s == 1 ? nullptr : Hidden("Fx" + std::to_string(s)));
            gm->backMusics.emplace_back(Hidden("Music" + std::to_string(s)));
            // The yaw is 0, 30 and 60 degrees, so each season has a light direction a test can
            // recognise.
            gm->lightRots.push_back({50, 30.0f * static_cast<float>(s), 0});
        }
        for (int i = 0; i < 30; ++i) {
            auto* square = Spawn<Image>("Square" + std::to_string(i));
            // This grey is the colour a square must still have when it lies beyond the current
            // level, so it has to differ from the two colours set below.
            square->color = Color(0.5f, 0.5f, 0.5f, 1);
            gm->levelbarSquares.emplace_back(square);
        }
        gm->passedColor = Color(0, 1, 0, 1);
        gm->curreltLevelColor = Color(1, 1, 0, 1);
        // Entry i belongs to level i + 1, so level 4 starts with 103 coins. The three roads get 3,
        // 2 and 4 points, and a path's length alone tells which road it came from.
        for (int i = 0; i < 30; ++i) {
            gm->firstCoins.push_back(100 + i);
            GameObject* level = Hidden("Level" + std::to_string(i + 1));
            gm->levels.emplace_back(level);
            gm->paths1.emplace_back(Road(level, "Road1", 3));
            gm->paths2.emplace_back(Road(level, "Road2", 2));
            gm->paths3.emplace_back(Road(level, "Road3", 4));
        }
        // There are 31 entries for 30 levels because a win pays the entry of the following level.
        // Entry i is 20 + i, so winning level 3 pays entry 3, which is 23.
        for (int i = 0; i <= 30; ++i) gm->levelMoneyRewards.push_back(20 + i);
        for (int i = 0; i < 3; ++i) gm->activeStars.emplace_back(Hidden("Star" + std::to_string(i)));
        // The valid hint indices are 0 to 14, which makes 15 the first one outside the list.
        for (int i = 0; i < 15; ++i) gm->tutParts.emplace_back(Hidden("Tut" + std::to_string(i)));
        gm->menuCanvas = Make("MenuCanvas");
        gm->menuCamera = Make("MenuCamera");
        gm->game = Hidden("Battle");
        gm->winPanel = Hidden("WinPanel");
        gm->losePanel = Hidden("LosePanel");
        gm->pauseObject = Hidden("Pause");
        gm->playObject = Make("Play");
        gm->levelChooser = Hidden("Chooser");
        gm->uiBlocker = Hidden("UiBlocker");
        gm->uiBlockerInGame = Hidden("UiBlockerInGame");
        // Each field gets an object of its own, though all share one name; tests must reach them
        // through the fields and not by name.
        for (auto* field : {&gm->playerGun, &gm->gunCrosshair, &gm->fireButton, &gm->gunButton, &gm->bulletHolder,
                            &gm->playerRocket, &gm->fireButtonRocket, &gm->RocketButton, &gm->RocketTimer})
            *field = Hidden("Weapon");
        gm->coinCountText = Label("Coins");
        gm->moneyCountText = Label("Money");
        gm->fastForwardText = Label("Speed");
        gm->rewardMoneyText = Label("Reward");
        gm->rewardMoneyTextLose = Label("RewardLose");
        // Awake runs inside this call, so the store, the build kind and any time scale a test
        // cares about must be set before MakeManager. Fields changed afterwards only reach the
        // later steps.
        root->SetActive(true);
        return *gm;
    }
    // Builds a road as a parent whose children are its points in order. The point names carry the
    // road's name and an index from 0, so the third point of Road1 is "Road1_2".
    Transform* Road(GameObject* level, const std::string& name, int points) {
        GameObject* road = Make(name, level);
        for (int i = 0; i < points; ++i) Make(name + "_" + std::to_string(i), road);
        return road->transform();
    }
    // The level's base, under the level root so it is found once the level is active.
    void GiveBase(int level, float health) {
        // Levels count from 1 and the list from 0. The call needs MakeManager first, since it
        // looks into gm->levels, and must come before Play, which switches the level on. The
        // health is a share of the full amount: 1 is an undamaged base, 0.1 is one point of ten.
        Make("Base", gm->levels[static_cast<size_t>(level - 1)].get())->AddComponent<PlayerBase>()->healthAmount =
            health;
    }
    // Inside this class the name Text means this method, which is why the label type is written
    // with its namespace.
    std::string Text(const Ref<platform::Text>& t) const { return t->text; }

    // The scene owns the component; this stays null until MakeManager has run.
    GameManager* gm = nullptr;
};

TEST_F(GameManagerTest, FirstRunWritesAndSavesTheProgressAndSetsTheClock) {
    // A stopped clock beforehand proves that the scale of 1 checked below was set during creation.
    // No Tick follows, so everything here is the work of Awake.
    Time::SetTimeScale(0);
    MakeManager();
    EXPECT_EQ(gm->currentLevel, 1);
    EXPECT_EQ(gm->cycleCount(), 0);
    EXPECT_EQ(gm->moneyCount, 100);
    EXPECT_EQ(Text(gm->moneyCountText), "100");
    EXPECT_EQ(store_->saveCount(), 1);
    EXPECT_EQ(store_->saved().at("moneyCount"), 100);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
    EXPECT_EQ(Time::targetFrameRate(), 60);
    EXPECT_FALSE(gm->mainGameIsRunning);
    EXPECT_EQ(gm->coinCount, 100);
}

// The first two fields go into the store, the others are what the menu must show. Level and season
// count from 1, and the season is the page, from 1 to 3, not the number printed on it.
struct BarCase {
    int storedLevel;
    int storedCycle;
    int level;
    int season;
    // The printed number goes on counting over the cycles. A repeat starts at level 11 and so adds
    // two seasons: page 2 in cycle 1 reads 2 + 2 * 1 = 4, and page 3 in cycle 2 reads 3 + 2 * 2 =
    // 7.
    const char* seasonLabel;
    const char* levelLabel;
};

class LevelBarTest : public GameManagerTest, public ::testing::WithParamInterface<BarCase> {};

TEST_P(LevelBarTest, ShowsTheSeasonPageAndTheLevelWithinIt) {
    const BarCase& c = GetParam();
    InstallStore({{"currentLevel", c.storedLevel}, {"cycleCount", c.storedCycle}, {"moneyCount", 5}});
    MakeManager();
    Tick();
    EXPECT_EQ(gm->currentLevel, c.level);
    EXPECT_EQ(gm->whichSeason(), c.season);
    // The page as a list index; exactly one of the three season pages may be on.
    const auto page = static_cast<size_t>(c.season - 1);
    EXPECT_EQ(Text(gm->seasonTexts[page]), c.seasonLabel);
    EXPECT_EQ(Text(gm->levelTexts[page]), c.levelLabel);
    for (size_t s = 0; s < 3; ++s) EXPECT_EQ(gm->seasons[s]->activeSelf(), s == page) << "page " << s;
    const auto current = static_cast<size_t>(c.level - 1);
    for (size_t i = 0; i < 30; ++i) {
        // Squares before the current one are passed, the current one is marked, and the rest must
        // keep the grey they were created with.
        Color want = i < current ? gm->passedColor : i == current ? gm->curreltLevelColor : Color(0.5f, 0.5f, 0.5f, 1);
        EXPECT_EQ(gm->levelbarSquares[i]->color, want) << "square " << i;
    }
}

// Levels 10 and 11 lie on either side of a page change. A stored 31 is past the last level and
// comes back as level 11 of the next cycle, while 30 in cycle 2 is still a level of its own and
// stays.
INSTANTIATE_TEST_SUITE_P(Levels, LevelBarTest,
                         ::testing::Values(BarCase{10, 0, 10, 1, "season 1", "10 / 10"},
                                           BarCase{11, 0, 11, 2, "season 2", "1 / 10"},
                                           BarCase{31, 0, 11, 2, "season 4", "1 / 10"},
                                           BarCase{30, 2, 30, 3, "season 7", "10 / 10"}));

TEST_F(GameManagerTest, CameraEffectOfTheSeasonIsShownAndAnEmptyEntryIsSkipped) {
    InstallStore({{"currentLevel", 3}, {"cycleCount", 0}, {"moneyCount", 5}});
    MakeManager();
    Tick();
    EXPECT_TRUE(gm->cameraFXs[0]->activeSelf());
    EXPECT_FALSE(gm->cameraFXs[2]->activeSelf());
    // A new store alone changes nothing in the running manager, so a second one is made to read
    // level 15.
    InstallStore({{"currentLevel", 15}, {"cycleCount", 0}, {"moneyCount", 5}});
    MakeManager();
    Tick();  // season 2 has no effect: nothing to show, nothing breaks
    EXPECT_FALSE(gm->cameraFXs[2]->activeSelf());
}

TEST_F(GameManagerTest, PlayPreparesTheLevelRoadsCoinsAndTellsAnalytics) {
    // The stored marker keeps the equip tutorial from running, so that Play itself starts the
    // battle.
    InstallStore({{"currentLevel", 4}, {"cycleCount", 0}, {"moneyCount", 5}, {"equipPowerupCardTut", 1}});
    MakeManager();
    Tick();
    gm->PlayBtn();
    EXPECT_TRUE(gm->mainGameIsRunning);
    EXPECT_FALSE(gm->menuCanvas->activeSelf());
    EXPECT_FALSE(gm->menuCamera->activeSelf());
    EXPECT_TRUE(gm->game->activeSelf());
    EXPECT_TRUE(gm->levels[3]->activeSelf());
    EXPECT_FALSE(gm->levels[2]->activeSelf());
    // Level 4 takes firstCoins[3], which is 100 + 3.
    EXPECT_EQ(gm->coinCount, 103);
    EXPECT_EQ(Text(gm->coinCountText), "103");
    // This must stop the test on failure, since the next line reads the third point.
    ASSERT_EQ(gm->CurrentPath(0).size(), 3u);
    EXPECT_EQ(gm->CurrentPath(0)[2]->gameObject()->name(), "Road1_2");
    EXPECT_EQ(gm->CurrentPath(1).size(), 2u);
    // Any road index above 1 tested here gives the third road. Comparing addresses shows it is the
    // same list and not an equal copy.
    EXPECT_EQ(&gm->CurrentPath(2), &gm->CurrentPath(7));
    EXPECT_EQ(gm->CurrentPath(7).size(), 4u);
    EXPECT_TRUE(gm->backMusics[0]->activeSelf());
    // The whole event list is compared, so a second start event or a stray one fails as well.
    EXPECT_EQ(analytics_->events, (std::vector<RecordingAnalytics::Event>{RecordingAnalytics::Started("4")}));
}

TEST_F(GameManagerTest, FirstLevelAlwaysStartsTheTutorialWhichEntersAfterOneSecond) {
    MakeManager();
    Tick();
    EXPECT_TRUE(gm->tutorial);
    EXPECT_TRUE(gm->uiBlocker->activeSelf());
    gm->PlayBtn();
    EXPECT_FALSE(gm->mainGameIsRunning);  // the tutorial starts the battle itself
    // The two runs stop at about 0.9 and 1.1 seconds, one on each side of the tutorial's entry.
    // RunFor may overshoot by part of a frame, so the margins should not be made much tighter.
    RunFor(0.9f);
    EXPECT_EQ(gm->tutIndex, 0);
    RunFor(0.2f);
    EXPECT_EQ(gm->tutIndex, 1);
    EXPECT_TRUE(gm->tutParts[0]->activeSelf());
    EXPECT_TRUE(gm->tutParts[1]->activeSelf());
    EXPECT_FALSE(gm->uiBlocker->activeSelf());
}

TEST_F(GameManagerTest, EquipTutorialsRunOnlyUntilTheirMarkerIsStored) {
    InstallStore({{"currentLevel", 6}, {"cycleCount", 0}, {"moneyCount", 5}});
    MakeManager();
    Tick();
    RunFor(1.05f);
    // The step number and the hint number differ here: this tutorial is at step 9 while hint 6 is
    // shown.
    EXPECT_EQ(gm->tutIndex, 9);
    EXPECT_TRUE(gm->tutParts[6]->activeSelf());
    // The same progress with only the marker added, so the marker is the sole reason for the
    // different outcome.
    InstallStore({{"currentLevel", 6}, {"cycleCount", 0}, {"moneyCount", 5}, {"equipCardTut", 1}});
    MakeManager();
    Tick();
    RunFor(1.05f);
    EXPECT_FALSE(gm->tutorial);
    EXPECT_EQ(gm->tutIndex, 0);
}

TEST_F(GameManagerTest, WeaponButtonsAppearFromLevelsTwoAndEight) {
    // The rows sit on both sides of each threshold: level 1 against 2 for the gun, 7 against 8 for
    // the rocket.
    for (auto [level, gun, rocket] :
         {std::tuple{1, false, false}, {2, true, false}, {7, true, false}, {8, true, true}}) {
        // Both markers are stored so that no equip tutorial runs in any of the rounds. Each round
        // makes a fresh manager from its own store.
        InstallStore({{"currentLevel", level},
                      {"cycleCount", 0},
                      {"moneyCount", 5},
                      {"equipCardTut", 1},
                      {"equipPowerupCardTut", 1}});
        MakeManager();
        Tick();
        EXPECT_EQ(gm->gunButton->activeSelf(), gun) << "level " << level;
        EXPECT_EQ(gm->RocketButton->activeSelf(), rocket) << "level " << level;
    }
}

// The pair is the base's share of health and the number of stars it earns.
class StarsTest : public GameManagerTest, public ::testing::WithParamInterface<std::pair<float, int>> {};

TEST_P(StarsTest, BaseHealthGivesTheStarsOfAWin) {
    InstallStore({{"currentLevel", 3}, {"cycleCount", 0}, {"moneyCount", 5}});
    MakeManager();
    // The base has to be in place before Play, which finds it when it switches the level on.
    GiveBase(3, GetParam().first);
    Tick();
    gm->PlayBtn();
    gm->Win();
    // The result step comes 0.8 seconds after Win, so this runs just past it.
    RunFor(0.85f);
    int shown = 0;
    for (auto& star : gm->activeStars) shown += star->activeSelf() ? 1 : 0;
    EXPECT_EQ(shown, GetParam().second);
    EXPECT_TRUE(gm->activeStars[0]->activeSelf());
}

// Three stars need full health, as 0.99 already gives two. The lower limit is inclusive: 0.5 still
// gives two and 0.49 gives one.
INSTANTIATE_TEST_SUITE_P(Health, StarsTest,
                         ::testing::Values(std::pair{1.0f, 3}, std::pair{0.5f, 2}, std::pair{0.49f, 1},
                                           std::pair{0.99f, 2}));

TEST_F(GameManagerTest, WinStoresTheNextLevelAndPaysTheNextLevelsReward) {
    InstallStore({{"currentLevel", 3}, {"cycleCount", 0}, {"moneyCount", 5}});
    MakeManager();
    Tick();
    gm->PlayBtn();
    // A doubled speed lets the test see the clock put back to 1 by the result step. The delay is
    // unaffected in the test's terms, because RunFor also counts scaled time.
    Time::SetTimeScale(2);
    gm->Win();
    // After 0.75 seconds the 0.8 second step is not yet due; the next 0.1 carries the clock past
    // it.
    RunFor(0.75f);
    EXPECT_FALSE(gm->winPanel->activeSelf());
    RunFor(0.1f);
    EXPECT_TRUE(gm->winPanel->activeSelf());
    EXPECT_FALSE(gm->mainGameIsRunning);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
    EXPECT_EQ(gm->currentLevel, 4);
    EXPECT_EQ(store_->saved().at("currentLevel"), 4);
    EXPECT_EQ(Text(gm->rewardMoneyText), "23");  // levelMoneyRewards[3]
    // The stored 5 plus the reward of 23.
    EXPECT_EQ(gm->moneyCount, 28);
    EXPECT_EQ(store_->saved().at("moneyCount"), 28);
    // The report names the level that was played, 3, although the current level has already moved
    // on to 4.
    EXPECT_EQ(analytics_->events.back(), RecordingAnalytics::Finished(true, 0, "3"));
}

TEST_F(GameManagerTest, AWinMakesTheNextLevelAndItsRewardDurableInOneSave) {
    InstallStore({{"currentLevel", 3}, {"cycleCount", 0}, {"moneyCount", 5}});
    MakeManager();
    Tick();
    gm->PlayBtn();
    // Counted after Play, so that only the saves caused by the win are measured. Level and money
    // must share a single save; two would leave a moment with one stored and not the other.
    int saves = store_->saveCount();
    gm->Win();
    RunFor(1.0f);
    EXPECT_EQ(store_->saveCount(), saves + 1);
    EXPECT_EQ(store_->saved().at("currentLevel"), 4);
    EXPECT_EQ(store_->saved().at("moneyCount"), 28);
}

TEST_F(GameManagerTest, StoredValuesAtTheIntegerLimitsStopThereInsteadOfWrapping) {
    // Level 31 opens a new cycle, which would push the cycle count past INT_MAX. The battle is
    // then level 11, whose win pays levelMoneyRewards[11], 31, although only 10 more fit into the
    // money.
    InstallStore({{"currentLevel", 31}, {"cycleCount", INT_MAX}, {"moneyCount", INT_MAX - 10}});
    MakeManager();
    Tick();
    EXPECT_EQ(gm->cycleCount(), INT_MAX);
    gm->PlayBtn();
    gm->Win();
    RunFor(1.0f);
    EXPECT_EQ(gm->moneyCount, INT_MAX);
    EXPECT_EQ(store_->saved().at("moneyCount"), INT_MAX);
    // The first call brings INT_MAX + INT_MIN = -1, which is still in range. Only the second would
    // go below INT_MIN and has to stop there.
    gm->ChangeMoney(INT_MIN);
    gm->ChangeMoney(INT_MIN);
    EXPECT_EQ(gm->moneyCount, INT_MIN);

    // A level no game can be played from is mended to the first, so Play opens a battle.
    InstallStore({{"currentLevel", INT_MIN}, {"cycleCount", 0}, {"moneyCount", INT_MIN}});
    MakeManager();
    Tick();
    EXPECT_EQ(gm->moneyCount, 0);
    gm->PlayBtn();
    // The mended level is the first, whose tutorial holds back the battle, so the test looks at
    // the prepared road and not at mainGameIsRunning.
    EXPECT_FALSE(gm->CurrentPath(0).empty());
}

TEST_F(GameManagerTest, PlayingAgainReplacesTheRoadsInsteadOfAddingToThem) {
    InstallStore({{"currentLevel", 4}, {"cycleCount", 0}, {"moneyCount", 5}, {"equipPowerupCardTut", 1}});
    MakeManager();
    Tick();
    gm->PlayBtn();
    // The second press comes without a battle ending in between. Roads added to the old lists
    // would give 6, 4 and 8 points.
    gm->PlayBtn();
    EXPECT_EQ(gm->CurrentPath(0).size(), 3u);
    EXPECT_EQ(gm->CurrentPath(1).size(), 2u);
    EXPECT_EQ(gm->CurrentPath(2).size(), 4u);
}

TEST_F(GameManagerTest, LossOfAnOddRewardShowsTheHalfAndPaysItTruncated) {
    InstallStore({{"currentLevel", 5}, {"cycleCount", 0}, {"moneyCount", 5}});
    MakeManager();
    // The fixture's entry is 24, whose half has no fraction. With 25 the panel shows 12.5 while 12
    // is paid: 5 + 12 = 17. A loss uses the played level's own entry, index 4 for level 5, unlike
    // a win.
    gm->levelMoneyRewards[4] = 25;
    Tick();
    gm->PlayBtn();
    gm->Lose();
    RunFor(1.55f);
    EXPECT_TRUE(gm->losePanel->activeSelf());
    EXPECT_EQ(Text(gm->rewardMoneyTextLose), "12.5");
    EXPECT_EQ(gm->moneyCount, 17);
    EXPECT_EQ(store_->saved().at("moneyCount"), 17);
    EXPECT_EQ(gm->currentLevel, 5);
    EXPECT_EQ(store_->saved().at("currentLevel"), 5);
    EXPECT_EQ(analytics_->events.back(), RecordingAnalytics::Finished(false, 0, "5"));
}

TEST_F(GameManagerTest, LossThatTakesEffectBeforeALaterWinKeepsTheLoss) {
    InstallStore({{"currentLevel", 5}, {"cycleCount", 0}, {"moneyCount", 5}});
    MakeManager();
    Tick();
    gm->PlayBtn();
    gm->Lose();
    RunFor(1.0f);
    gm->Win();  // its step would run at 1.8 s, after the loss at 1.5 s
    RunFor(1.5f);
    EXPECT_TRUE(gm->losePanel->activeSelf());
    EXPECT_FALSE(gm->winPanel->activeSelf());
    EXPECT_EQ(gm->currentLevel, 5);
    // Half of the fixture's 24 for level 5 is paid once; the later win adds nothing.
    EXPECT_EQ(gm->moneyCount, 5 + 12);
    // The events are the start, the loss and the win, in that order.
    ASSERT_EQ(analytics_->events.size(), 3u);  // both results are still reported
    EXPECT_EQ(analytics_->events[2], RecordingAnalytics::Finished(true, 0, "5"));
}

// The last enemy to reach the base counts as a kill before its damage lands: the win is then
// pending when the base falls, and a fallen base must lose the level whichever came first.
class FallenBaseTest : public GameManagerTest, public ::testing::WithParamInterface<bool> {};

TEST_P(FallenBaseTest, ABaseThatFallsAroundTheLastKillLosesTheLevel) {
    const bool killFirst = GetParam();
    InstallStore({{"currentLevel", 5}, {"cycleCount", 0}, {"moneyCount", 5}});
    MakeManager();
    GiveBase(5, 0.1f);
    Tick();
    gm->PlayBtn();
    Ref<PlayerBase> base = gm->playerBase();
    ASSERT_TRUE(base);
    // With the win first, its step at 0.8 seconds is already pending when the base falls;
    // otherwise the fall comes first. Both orders must end the same way.
    if (killFirst) gm->Win();
    base->ReduceHealth(1);  // one of its 10 points: nothing left
    if (!killFirst) gm->Win();
    // Two seconds outlast both the win's delay of 0.8 and the loss's of 1.5, so whichever step was
    // going to act has done so.
    RunFor(2.0f);
    EXPECT_TRUE(gm->losePanel->activeSelf());
    EXPECT_FALSE(gm->winPanel->activeSelf());
    EXPECT_EQ(gm->currentLevel, 5);
    EXPECT_EQ(gm->moneyCount, 5 + 12);  // the consolation, not the reward
}

INSTANTIATE_TEST_SUITE_P(Order, FallenBaseTest, ::testing::Bool());

TEST_F(GameManagerTest, FastForwardCyclesIsIgnoredWhilePausedAndSurvivesAPause) {
    MakeManager();
    // The physics step is scaled along with the clock: 0.03 at 1.5x, 0.04 at 2x and 0 while
    // paused.
    auto expectScale = [](float scale, const char* when) {
        EXPECT_FLOAT_EQ(Time::timeScale(), scale) << when;
        EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f * scale) << when;
    };
    gm->FastForwardBtn();
    expectScale(1.5f, "first press");
    EXPECT_EQ(Text(gm->fastForwardText), "1.5x");
    gm->FastForwardBtn();
    expectScale(2, "second press");
    EXPECT_EQ(Text(gm->fastForwardText), "2x");
    gm->SettingBtn();
    expectScale(0, "paused");
    EXPECT_TRUE(gm->gameIsPaused);
    EXPECT_TRUE(gm->pauseObject->activeSelf());
    EXPECT_FALSE(gm->playObject->activeSelf());
    gm->FastForwardBtn();
    expectScale(0, "fast-forward while paused");
    EXPECT_EQ(Text(gm->fastForwardText), "2x");
    // Resuming has to bring back the speed from before the pause, 2, and the next press must go on
    // from there to 1.
    gm->SettingBtn();
    expectScale(2, "resumed");
    EXPECT_FALSE(gm->pauseObject->activeSelf());
    EXPECT_TRUE(gm->playObject->activeSelf());
    gm->FastForwardBtn();
    expectScale(1, "third press");
    EXPECT_EQ(Text(gm->fastForwardText), "1x");
}

TEST_F(GameManagerTest, TheEndPanelShowsTheSpeedButtonBackAtOneX) {
    InstallStore({{"currentLevel", 5}, {"cycleCount", 0}, {"moneyCount", 5}});
    MakeManager();
    Tick();
    gm->PlayBtn();
    gm->FastForwardBtn();
    gm->FastForwardBtn();
    gm->Win();
    RunFor(2.0f);
    ASSERT_TRUE(gm->winPanel->activeSelf());
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    EXPECT_EQ(Text(gm->fastForwardText), "1x");
    gm->FastForwardBtn();
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.5f) << "the next press starts the cycle again";
}

TEST_F(GameManagerTest, PauseFreezesScheduledEndOfLevel) {
    InstallStore({{"currentLevel", 5}, {"cycleCount", 0}, {"moneyCount", 5}});
    MakeManager();
    Tick();
    gm->PlayBtn();
    gm->Win();
    gm->SettingBtn();
    // Frames are counted here because RunFor waits for scaled time, which stands still during a
    // pause, and would never return.
    Tick(120);
    EXPECT_FALSE(gm->winPanel->activeSelf());
    gm->SettingBtn();
    // The full delay is still ahead, since none of it passed while paused.
    RunFor(0.85f);
    EXPECT_TRUE(gm->winPanel->activeSelf());
}

TEST_F(GameManagerTest, GunIsRefusedBelowItsPriceAndWhileTheRocketIsActive) {
    MakeManager();
    gm->coinCount = 49;
    gm->GunState(true);
    EXPECT_FALSE(gm->playerGun->activeSelf());
    EXPECT_EQ(gm->coinCount, 49);

    gm->coinCount = 50;
    gm->GunState(true);
    EXPECT_TRUE(gm->playerGun->activeSelf());
    EXPECT_TRUE(gm->gunCrosshair->activeSelf());
    EXPECT_TRUE(gm->fireButton->activeSelf());
    EXPECT_TRUE(gm->bulletHolder->activeSelf());
    EXPECT_FALSE(gm->gunButton->activeSelf());
    EXPECT_EQ(gm->coinCount, 0);
    EXPECT_EQ(Text(gm->coinCountText), "0");

    gm->GunState(false);  // leaving costs and refunds nothing
    EXPECT_FALSE(gm->playerGun->activeSelf());
    EXPECT_TRUE(gm->gunButton->activeSelf());
    EXPECT_EQ(gm->coinCount, 0);

    // Enough for either weapon, so a refusal below is due to the rocket being in use and not to
    // the price. The rocket costs 80, which leaves 420.
    gm->coinCount = 500;
    gm->RocketState(true);
    EXPECT_TRUE(gm->playerRocket->activeSelf());
    EXPECT_TRUE(gm->RocketTimer->activeSelf());
    EXPECT_EQ(gm->coinCount, 420);
    gm->GunState(true);
    EXPECT_FALSE(gm->playerGun->activeSelf());
    EXPECT_EQ(gm->coinCount, 420);
    gm->GunState(false);  // nor can it be left while the rocket launcher is in use
    // The rocket launcher uses the crosshair too. Had the refused call gone through, it would have
    // been hidden.
    EXPECT_TRUE(gm->gunCrosshair->activeSelf());
}

TEST_F(GameManagerTest, RocketIsRefusedBelowItsPriceAndWhileTheGunIsActive) {
    MakeManager();
    gm->coinCount = 79;
    gm->RocketState(true);
    EXPECT_FALSE(gm->playerRocket->activeSelf());
    EXPECT_EQ(gm->coinCount, 79);
    gm->coinCount = 200;
    gm->GunState(true);
    gm->RocketState(true);
    EXPECT_FALSE(gm->playerRocket->activeSelf());
    // Only the gun's 50 was taken from the 200; a refused rocket costs nothing.
    EXPECT_EQ(gm->coinCount, 150);
}

TEST_F(GameManagerTest, DevelopmentBuildsRunAtThreeHundredFramesPerSecond) {
    // Set before creation, where the frame rate is chosen, and put back at the end because the
    // setting is global and would carry over into later tests.
    Application::SetDevelopmentBuild(true);
    MakeManager();
    EXPECT_EQ(Time::targetFrameRate(), 300);
    Application::SetDevelopmentBuild(false);
}

TEST_F(GameManagerTest, ChooserShowsTheSliderValueAndStoresItWithoutASave) {
    MakeManager();
    Slider* slider = Spawn<Slider>("Slider");
    slider->minValue = 1;
    slider->maxValue = 31;
    gm->choosingSlider = slider;
    gm->choosingSliderText = Label("Choose");
    slider->SetValue(7);
    gm->ChoosingSliderText();
    EXPECT_EQ(Text(gm->choosingSliderText), "choose 7");
    // The chosen level is readable through Prefs at once, but no save is made for it.
    int saves = store_->saveCount();
    gm->ChooseLevelBtn();
    EXPECT_EQ(Prefs::GetInt("currentLevel"), 7);
    EXPECT_EQ(store_->saveCount(), saves);
}

TEST_F(GameManagerTest, PlayTurnsTheLightToTheSeason) {
    // Level 25 is in season 3, so the light must take lightRots[2], which is 50, 60, 0.
    InstallStore({{"currentLevel", 25}, {"cycleCount", 0}, {"moneyCount", 5}});
    MakeManager();
    gm->directionalLight = Spawn<Light>("Sun");
    Tick();
    gm->PlayBtn();
    Quaternion want = Quaternion::Euler(50, 60, 0);
    EXPECT_NEAR(Quaternion::Angle(gm->directionalLight->transform()->rotation(), want), 0, 0.01f);
}

TEST_F(GameManagerTest, ListsOfTheWrongLengthAreNamedAtCreation) {
    MakeManager();
    // The fixture's own lists have the right lengths and give no message. The streamed front() is
    // evaluated only if the expectation fails, that is, when there is at least one line.
    EXPECT_TRUE(Debug::lines().empty()) << Debug::lines().front().text;
    GameObject* other = Make("Other");
    other->SetActive(false);
    auto* bad = other->AddComponent<GameManager>();
    // One entry short of 31, while the other lists stay empty; every list is named in a message of
    // its own with the length it has and the length it needs.
    bad->levelMoneyRewards.assign(30, 10);
    other->SetActive(true);
    EXPECT_TRUE(Debug::Contains("GameManager on /Other: levelMoneyRewards has 30 entries, needs 31"));
    EXPECT_TRUE(Debug::Contains("GameManager on /Other: levels has 0 entries, needs 30"));
}

TEST_F(GameManagerTest, HiddenControlShowsTheChooserFromTheFifthTap) {
    MakeManager();
    // Four taps must leave the chooser hidden; the fifth shows it.
    for (int i = 0; i < 4; ++i) gm->HiddenBtn();
    EXPECT_FALSE(gm->levelChooser->activeSelf());
    gm->HiddenBtn();
    EXPECT_TRUE(gm->levelChooser->activeSelf());
}

TEST_F(GameManagerTest, MoneyChangesAreStoredAndSavedAtOnce) {
    InstallStore({{"currentLevel", 5}, {"cycleCount", 0}, {"moneyCount", 40}});
    MakeManager();
    gm->ChangeMoney(-15);
    EXPECT_EQ(gm->moneyCount, 25);
    EXPECT_EQ(Text(gm->moneyCountText), "25");
    EXPECT_EQ(store_->saved().at("moneyCount"), 25);
    // The count is that of the store installed above, so the one save is ChangeMoney's: starting
    // from complete progress saves nothing.
    EXPECT_EQ(store_->saveCount(), 1);
}

TEST_F(GameManagerTest, TutorialHintsAndTheBattleBlockerFollowTheirSwitches) {
    MakeManager();
    gm->TutPartsState(14, true);
    EXPECT_TRUE(gm->tutParts[14]->activeSelf());
    gm->TutPartsState(14, false);
    EXPECT_FALSE(gm->tutParts[14]->activeSelf());
    gm->TutPartsState(15, true);  // no such hint: nothing happens
    gm->UIblockerInGameState(true);
    EXPECT_TRUE(gm->uiBlockerInGame->activeSelf());
}

}  // namespace
}  // namespace game
