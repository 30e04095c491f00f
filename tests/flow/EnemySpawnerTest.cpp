/*
 * Drives an EnemySpawner together with a GameManager through whole waves: countdown, spawning at
 * intervals, deaths, next wave and win. The fixture builds a small level in code, and the tests
 * then step time with Tick or RunFor and read the spawner's public fields, its labels and the
 * clones standing at the scene root. A death is reported by calling CheckEnemiesLeft directly, so
 * no clone has to be killed and clones stay in the scene after they are counted out. The tutorial
 * tests set a step on the manager and check how the battle, the hints and the blocker react. A
 * last test covers AttackingState by itself.
 */
#include <gtest/gtest.h>

#include "FlowFixture.h"
#include "game/combat/HealthControllerEnemy.h"
#include "game/flow/AttackingState.h"
#include "game/flow/EnemySpawner.h"
#include "platform/content/Reflection.h"
#include "platform/fx/OffScreenIndicator.h"
#include "platform/runtime/Debug.h"
#include "platform/runtime/Time.h"

namespace game {
namespace {

using namespace platform;

// The three vectors given to MakeSpawner are parallel, one entry per wave: how many enemies, which
// template, which road.
class EnemySpawnerTest : public FlowFixture {
protected:
    // A running battle with one spawner; its `Start` runs on the first Tick.
    EnemySpawner& MakeSpawner(std::vector<int> counts, std::vector<int> types, std::vector<int> paths) {
        GameObject* gmObject = Make("GameManager");
        gm = gmObject->AddComponent<GameManager>();
        // Hints are addressed by index, and the wave-end tests look at all 15 to be sure that no
        // other one appears.
        for (int i = 0; i < 15; ++i) gm->tutParts.emplace_back(Hidden("Tut" + std::to_string(i)));
        gm->uiBlockerInGame = Hidden("UiBlockerInGame");
        // The countdown and spawning advance only while this is true, so tests clear it to freeze
        // the battle.
        gm->mainGameIsRunning = true;
        gm->currentLevel = 3;

        // Stays inactive until every field is set, so the spawner does not come alive half
        // configured.
        GameObject* level = Hidden("Level");
        GameObject* all = Make("AllEnemies", level);
        for (int t = 0; t < 2; ++t) {
            // Templates sit below the level and not at the scene root, which is how Clones tells
            // them from spawned enemies.
            GameObject* enemy = Hidden("Enemy" + std::to_string(t), all);
            enemy->AddComponent<AttackingState>();
            // Off on the template, so an enabled indicator on a clone can only have been switched
            // on by the spawner.
            Make("Body", enemy)->AddComponent<OffScreenIndicator>()->SetEnabled(false);
        }
        spawner = level->AddComponent<EnemySpawner>();
        spawner->waveEnemyCount = std::move(counts);
        spawner->waveEnemyType = std::move(types);
        spawner->pathsType = std::move(paths);
        // Seconds between spawns, indexed by enemy type and not by wave: type 0 every 0.5, type 1
        // every 1.0.
        spawner->shortTimes = {0.5f, 1.0f};
        spawner->allEnemies = all->transform();
        for (int r = 0; r < 3; ++r) {
            GameObject* point = Make("Start" + std::to_string(r));
            // Road r starts at x = 10 * r, so a clone's x position tells which road it was put on:
            // 20 means road 2.
            point->transform()->SetPosition({10.0f * static_cast<float>(r), 0, 0});
            spawner->insPoints.emplace_back(point->transform());
        }
        spawner->TimerHolder = Make("TimerHolder");
        spawner->eCountHolder = Hidden("ECountHolder");
        spawner->timeText = Label("Time");
        spawner->eCountText = Label("ECount");
        spawner->waveText = Label("Wave");
        level->SetActive(true);
        // The manager reaches the spawner through this pointer when its ResetTimer ends the
        // countdown.
        gm->currentEnemySpawner = spawner;
        return *spawner;
    }
    // Finds spawned enemies as live root objects whose name begins with "Enemy"; rfind with
    // position 0 is a prefix test. Tests that index the result rely on roots being listed in spawn
    // order.
    std::vector<GameObject*> Clones() const {
        std::vector<GameObject*> out;
        for (Transform* root : scene_->roots())
            if (root->gameObject()->name().rfind("Enemy", 0) == 0 && !root->gameObject()->destroyed())
                out.push_back(root->gameObject());
        return out;
    }
    bool IndicatorOn(GameObject* clone) const {
        // The argument true includes inactive objects, which the template check needs because
        // templates are hidden.
        return clone->GetComponentInChildren<OffScreenIndicator>(true)->enabled();
    }

    // Both are null until MakeSpawner runs, and a second call points them at the new pair.
    GameManager* gm = nullptr;
    EnemySpawner* spawner = nullptr;
};

TEST_F(EnemySpawnerTest, FirstFrameFillsTheTemplatesAndTheCounters) {
    MakeSpawner({3, 4}, {0, 1}, {0, 2});
    Tick();
    // The list was never filled by the fixture: the spawner collects it from the children of
    // allEnemies, in order, so a type number is a child index.
    ASSERT_EQ(spawner->enemies.size(), 2u);
    EXPECT_EQ(spawner->enemies[1]->name(), "Enemy1");
    EXPECT_EQ(spawner->totalWaves, 2);
    EXPECT_EQ(spawner->currentEnemiesCount, 3);
    EXPECT_EQ(spawner->eCountText->text, "3");
    EXPECT_EQ(spawner->waveText->text, "1/2");
}

TEST_F(EnemySpawnerTest, CountdownLabelTruncatesTheSecondsLeft) {
    MakeSpawner({3}, {0}, {0});
    Tick();
    // The coming Tick takes one deltaTime off, which leaves 9.99; rounding would show 10,
    // truncation shows 9.
    spawner->spawnLongDelta = 9.99f + Time::deltaTime();
    Tick();
    EXPECT_EQ(spawner->timeText->text, "9s");
    spawner->spawnLongDelta = 0.9f;
    Tick();
    EXPECT_EQ(spawner->timeText->text, "0s");
    spawner->spawnLongDelta = 0.01f;  // the last frame of the countdown runs a little past zero
    Tick();
    // The value is now slightly negative, and the label must neither show a minus sign nor start
    // spawning in this same frame.
    EXPECT_EQ(spawner->timeText->text, "0s");
    EXPECT_TRUE(Clones().empty());
}

TEST_F(EnemySpawnerTest, OneWaveOfThreeSpawnsOneIntervalApartOnItsRoadAndTheThirdDeathWins) {
    MakeSpawner({3}, {1}, {2});
    RunFor(9.9f);
    EXPECT_TRUE(Clones().empty());
    EXPECT_TRUE(spawner->TimerHolder->activeSelf());
    while (spawner->spawnLongDelta > 0) Tick();
    // The loop above ended in the frame where the countdown ran out; that frame itself spawns
    // nothing.
    EXPECT_TRUE(Clones().empty());
    Tick();  // countdown over: the first clone comes on the next frame
    ASSERT_EQ(Clones().size(), 1u);
    EXPECT_FALSE(spawner->TimerHolder->activeSelf());
    EXPECT_TRUE(spawner->eCountHolder->activeSelf());
    // One interval apart; the frame that crosses zero drops the rest, so a gap may be a frame longer.
    for (size_t n = 2; n <= 3; ++n) {
        // On the first pass this is the moment of the first clone, on the second that of the
        // second, so each gap is measured by itself. Type 1 asks for 1.0 second.
        float last = Time::time();
        while (Clones().size() < n) Tick();
        EXPECT_GE(Time::time() - last, 1.0f - 1e-4f);
        EXPECT_LE(Time::time() - last, 1.0f + kFrame + 1e-4f);
    }
    // Three more intervals' worth of time, to show that no fourth clone comes.
    RunFor(3);
    ASSERT_EQ(Clones().size(), 3u);
    for (GameObject* clone : Clones()) {
        EXPECT_TRUE(clone->activeSelf());
        EXPECT_EQ(clone->name(), "Enemy1");
        EXPECT_EQ(clone->GetComponent<AttackingState>()->whichPath, 2);
        EXPECT_NEAR(clone->transform()->position().x, 20.0f, 1e-4f);
    }
    EXPECT_FALSE(spawner->spawning);
    // Two of three deaths leave 1 on the counter, and nothing may be reported yet.
    spawner->CheckEnemiesLeft();
    spawner->CheckEnemiesLeft();
    EXPECT_EQ(spawner->eCountText->text, "1");
    EXPECT_TRUE(analytics_->events.empty());
    spawner->CheckEnemiesLeft();
    EXPECT_TRUE(spawner->noMoreWaves);
    EXPECT_EQ(analytics_->events.back(), RecordingAnalytics::Finished(true, 0, "3"));
    // The win is only scheduled at this point, so the test looks for the pending call and not for
    // a win screen.
    EXPECT_TRUE(gm->IsInvoking("WinDelay"));
}

TEST_F(EnemySpawnerTest, ClearedWaveStartsTheNextCountdownWithItsCounters) {
    MakeSpawner({1, 2}, {0, 1}, {0, 1});
    spawner->longTime = 3;
    RunFor(10.1f);
    spawner->CheckEnemiesLeft();
    EXPECT_EQ(spawner->waveNumber, 2);
    EXPECT_EQ(spawner->waveText->text, "2/2");
    EXPECT_EQ(spawner->eCountText->text, "2");
    // Clearing a wave reloads the countdown from longTime at once, before any frame passes.
    EXPECT_FLOAT_EQ(spawner->spawnLongDelta, 3);
    EXPECT_TRUE(spawner->spawning);
    Tick();
    EXPECT_TRUE(spawner->TimerHolder->activeSelf());
    // One frame has been taken off the 3 seconds, and just under 3 truncates to 2.
    EXPECT_EQ(spawner->timeText->text, "2s");
}

TEST_F(EnemySpawnerTest, IndicatorIsEnabledOnTheFirstCloneOfEachWaveOnly) {
    MakeSpawner({2, 2}, {0, 0}, {0, 1});
    spawner->longTime = 1;
    // Covers the first countdown and both spawns of wave one, which are 0.5 seconds apart.
    RunFor(11.5f);
    std::vector<GameObject*> wave1 = Clones();
    ASSERT_EQ(wave1.size(), 2u);
    spawner->CheckEnemiesLeft();
    spawner->CheckEnemiesLeft();
    // One second of countdown and one interval of 0.5 fit in here. The wave-one clones were only
    // counted out, not removed, so four stand in the end.
    RunFor(2.5f);
    std::vector<GameObject*> all = Clones();
    ASSERT_EQ(all.size(), 4u);
    EXPECT_TRUE(IndicatorOn(all[0]));
    EXPECT_FALSE(IndicatorOn(all[1]));
    // Index 2 is the first clone of wave two, so the rule starts afresh with each wave.
    EXPECT_TRUE(IndicatorOn(all[2]));
    EXPECT_FALSE(IndicatorOn(all[3]));
    EXPECT_EQ(all[2]->GetComponent<AttackingState>()->whichPath, 1);
    // The indicator has to be enabled on the copy; on the template it would carry over to every
    // later clone.
    EXPECT_FALSE(IndicatorOn(spawner->enemies[0].get()));
}

TEST_F(EnemySpawnerTest, DeathsFasterThanSpawnsKeepTheWaveSpawningToItsCount) {
    MakeSpawner({3, 1}, {0, 0}, {0, 0});
    RunFor(10.05f);
    ASSERT_EQ(Clones().size(), 1u);
    spawner->CheckEnemiesLeft();
    // One death while two enemies are still to come: the counter falls to 2, but the number to
    // spawn must stay 3.
    EXPECT_EQ(spawner->eCountText->text, "2");
    // Time for two more intervals of 0.5 seconds. If spawning went by the lowered counter, it
    // would end one clone short.
    RunFor(1.1f);
    EXPECT_EQ(Clones().size(), 3u);
    EXPECT_FALSE(spawner->spawning);
}

TEST_F(EnemySpawnerTest, SpawnerStandsStillWhileTheBattleIsStopped) {
    MakeSpawner({3}, {0}, {0});
    Tick();
    gm->mainGameIsRunning = false;
    float before = spawner->spawnLongDelta;
    // Twice the length of the first countdown, so a timer that still ran would have spawned
    // enemies.
    RunFor(20);
    EXPECT_FLOAT_EQ(spawner->spawnLongDelta, before);
    EXPECT_TRUE(Clones().empty());
}

TEST_F(EnemySpawnerTest, NextWaveNowOutsideATutorialOnlyEndsTheCountdown) {
    MakeSpawner({3}, {0}, {0});
    Tick();
    // Step 4 would move on to 5 during a tutorial; with the tutorial off it must stay where it is.
    gm->tutIndex = 4;
    spawner->ResetLongTimer();
    EXPECT_FLOAT_EQ(spawner->spawnLongDelta, 0);
    EXPECT_EQ(gm->tutIndex, 4);
    EXPECT_TRUE(gm->mainGameIsRunning);
    EXPECT_FALSE(gm->tutorial);
    EXPECT_FALSE(gm->uiBlockerInGame->activeSelf());
    for (auto& part : gm->tutParts) EXPECT_FALSE(part->activeSelf());
    // With the countdown at zero, the next frame brings the first clone.
    Tick();
    EXPECT_EQ(Clones().size(), 1u);
}

TEST_F(EnemySpawnerTest, NextWaveNowInTheTutorialMovesItsSteps) {
    MakeSpawner({3}, {0}, {0});
    Tick();
    gm->tutorial = true;
    gm->mainGameIsRunning = false;
    gm->tutIndex = 2;
    // Hint 3 is shown and the battle stopped beforehand, so that hiding the one and restarting the
    // other can be seen.
    gm->TutPartsState(3, true);
    gm->ResetTimer();
    EXPECT_EQ(gm->tutIndex, 3);
    EXPECT_FALSE(gm->tutParts[3]->activeSelf());
    EXPECT_TRUE(gm->uiBlockerInGame->activeSelf());
    EXPECT_TRUE(gm->mainGameIsRunning);
    // Step 6 is the last one that the control moves: it goes to 7, lowers the blocker and ends the
    // tutorial.
    gm->tutIndex = 6;
    gm->ResetTimer();
    EXPECT_EQ(gm->tutIndex, 7);
    EXPECT_FALSE(gm->uiBlockerInGame->activeSelf());
    EXPECT_FALSE(gm->tutorial);
}

TEST_F(EnemySpawnerTest, WaveEndInTheTutorialStopsTheBattleAndShowsItsHint) {
    MakeSpawner({1, 1}, {0, 0}, {0, 0});
    Tick();
    gm->tutorial = true;
    gm->tutIndex = 3;
    // Raised first, so that the check below proves the wave end lowers it.
    gm->UIblockerInGameState(true);
    // No clone exists yet. The enemies left are counted from the wave table, so a single call
    // clears this wave of one during its countdown.
    spawner->CheckEnemiesLeft();
    EXPECT_FALSE(gm->mainGameIsRunning);
    EXPECT_TRUE(gm->tutParts[2]->activeSelf());
    EXPECT_FALSE(gm->uiBlockerInGame->activeSelf());
}

// The next-wave control pressed at a tutorial step, with hint 3 shown and the battle stopped.
struct NextWaveCase {
    // The tutorial step before the press and the one expected after it; equal values mean the
    // press must not move it.
    int step, next;
    bool hidesHint, blockerUp, tutorialGoesOn;
};

class TutorialNextWaveTest : public EnemySpawnerTest, public ::testing::WithParamInterface<NextWaveCase> {};

// Every row must end the countdown, restart the battle and spawn on the next frame. Only the step,
// the hint, the blocker and the tutorial flag differ.
TEST_P(TutorialNextWaveTest, EndsTheCountdownRunsTheBattleAndMovesOnlyItsOwnSteps) {
    const NextWaveCase c = GetParam();
    MakeSpawner({3, 3}, {0, 0}, {0, 0});
    Tick();
    gm->tutorial = true;
    gm->mainGameIsRunning = false;
    gm->tutIndex = c.step;
    gm->TutPartsState(3, true);
    gm->ResetTimer();
    EXPECT_FLOAT_EQ(spawner->spawnLongDelta, 0);
    EXPECT_EQ(gm->tutIndex, c.next);
    EXPECT_EQ(gm->tutParts[3]->activeSelf(), !c.hidesHint);
    EXPECT_EQ(gm->uiBlockerInGame->activeSelf(), c.blockerUp);
    EXPECT_EQ(gm->tutorial, c.tutorialGoesOn);
    EXPECT_TRUE(gm->mainGameIsRunning);
    Tick();
    EXPECT_EQ(Clones().size(), 1u);
}

// The even steps 2, 4 and 6 advance by one and hide the hint; the odd steps 1, 3 and 5 leave it
// standing.
INSTANTIATE_TEST_SUITE_P(Steps, TutorialNextWaveTest,
                         ::testing::Values(NextWaveCase{2, 3, true, true, true}, NextWaveCase{4, 5, true, true, true},
                                           NextWaveCase{6, 7, true, false, false},
                                           NextWaveCase{1, 1, false, false, true},
                                           NextWaveCase{3, 3, false, false, true},
                                           NextWaveCase{5, 5, false, false, true}));

// A wave cleared at a tutorial step: only steps 3 and 5 stop the battle and show their hint.
struct WaveEndCase {
    // Index of the hint that must appear, or -1 when none may.
    int step, shownHint;
};

class TutorialWaveEndTest : public EnemySpawnerTest, public ::testing::WithParamInterface<WaveEndCase> {};

TEST_P(TutorialWaveEndTest, StopsTheBattleForTheNextDeploymentOnlyAtItsSteps) {
    const WaveEndCase c = GetParam();
    MakeSpawner({1, 1}, {0, 0}, {0, 0});
    Tick();
    gm->tutorial = true;
    gm->tutIndex = c.step;
    gm->UIblockerInGameState(true);
    spawner->CheckEnemiesLeft();
    const bool stops = c.shownHint >= 0;
    EXPECT_EQ(spawner->waveNumber, 2);
    // The next wave is prepared in every case, whether or not the battle then stops.
    EXPECT_FLOAT_EQ(spawner->spawnLongDelta, spawner->longTime);
    EXPECT_EQ(gm->mainGameIsRunning, !stops);
    EXPECT_EQ(gm->uiBlockerInGame->activeSelf(), !stops);
    // With shownHint -1 no index matches, so all 15 hints must be hidden; otherwise exactly one is
    // shown.
    for (int i = 0; i < 15; ++i) EXPECT_EQ(gm->tutParts[i]->activeSelf(), i == c.shownHint) << "hint " << i;
    EXPECT_EQ(gm->tutIndex, c.step);
    const float frozen = spawner->spawnLongDelta;
    // Where the battle has stopped, a full second must leave the new countdown untouched.
    RunFor(1.0f);
    if (stops) {
        EXPECT_FLOAT_EQ(spawner->spawnLongDelta, frozen);
    }
}

// In both stopping rows the hint's index is one below the step: step 3 shows hint 2, step 5 shows
// hint 4.
INSTANTIATE_TEST_SUITE_P(Steps, TutorialWaveEndTest,
                         ::testing::Values(WaveEndCase{3, 2}, WaveEndCase{5, 4}, WaveEndCase{1, -1}, WaveEndCase{2, -1},
                                           WaveEndCase{4, -1}, WaveEndCase{6, -1}));

TEST_F(EnemySpawnerTest, LastWaveClearedInTheTutorialWinsWithoutAHint) {
    MakeSpawner({1}, {0}, {0});
    Tick();
    gm->tutorial = true;
    // Step 3 normally stops the battle and shows hint 2, but with no wave left the win takes its
    // place.
    gm->tutIndex = 3;
    spawner->CheckEnemiesLeft();
    EXPECT_TRUE(spawner->noMoreWaves);
    EXPECT_FALSE(gm->tutParts[2]->activeSelf());
    EXPECT_EQ(gm->tutIndex, 3);
}

TEST_F(EnemySpawnerTest, SecondWaveOfLevelTwoShowsItsHint) {
    MakeSpawner({1, 1}, {0, 0}, {0, 0});
    // Changed from the fixture's 3 before the first Tick, so the spawner starts with level 2
    // already set.
    gm->currentLevel = 2;
    Tick();
    spawner->CheckEnemiesLeft();
    EXPECT_TRUE(gm->tutParts[5]->activeSelf());
    // Unlike the tutorial hints at steps 3 and 5, this one does not stop the battle.
    EXPECT_TRUE(gm->mainGameIsRunning);
}

TEST_F(EnemySpawnerTest, TutorialLowersTheFirstTemplatesMaximumHealthToSeventy) {
    MakeSpawner({1}, {0}, {0});
    gm->tutorial = true;
    // Health is added before the first Tick, so it is there when the spawner starts and the
    // template is still to be copied.
    auto* health0 = spawner->allEnemies->GetChild(0)->gameObject()->AddComponent<HealthControllerEnemy>();
    auto* health1 = spawner->allEnemies->GetChild(1)->gameObject()->AddComponent<HealthControllerEnemy>();
    float untouched = health1->maxHealth;
    // Skips the countdown, so that three frames are enough for start-up and the first clone.
    gm->ResetTimer();
    Tick(3);
    ASSERT_EQ(Clones().size(), 1u);
    EXPECT_FLOAT_EQ(health0->maxHealth, 70);
    EXPECT_FLOAT_EQ(health1->maxHealth, untouched);
    // The clone gets its 70 by being copied from the changed template.
    EXPECT_FLOAT_EQ(Clones()[0]->GetComponent<HealthControllerEnemy>()->maxHealth, 70);
}

// Two waves with one path entry, and a type of 2 where only 0 and 1 exist. That type indexes both
// the templates and the intervals, so it is reported once for each.
TEST_F(EnemySpawnerTest, WaveTableMistakesAreNamedWhenTheLevelStarts) {
    MakeSpawner({3, 2}, {0, 2}, {1});
    Tick();
    EXPECT_TRUE(Debug::Contains("EnemySpawner on /Level: pathsType has 1 entries, needs 2"));
    EXPECT_TRUE(Debug::Contains("EnemySpawner on /Level: waveEnemyType[1] is 2, but enemies has 2 entries"));
    EXPECT_TRUE(Debug::Contains("EnemySpawner on /Level: waveEnemyType[1] is 2, but shortTimes has 2 entries"));
    Debug::Clear();
    // A correct table using the highest valid indices, type 1 and road 2, so a check that is off
    // by one would complain here.
    MakeSpawner({3}, {1}, {2});
    Tick();
    for (const auto& line : Debug::lines())
        if (line.text.rfind("EnemySpawner", 0) == 0) ADD_FAILURE() << line.text;
}

// Uses a scene of its own without the fixture, and no frames run: engaged and the target change
// within the calls themselves.
TEST(AttackingStateTest, CheckTargetLetsGoOnlyOfTheCurrentTarget) {
    Scene scene;
    Scene::SetActive(&scene);
    auto* state = scene.CreateGameObject("Enemy")->AddComponent<AttackingState>();
    Transform* a = scene.CreateGameObject("A")->transform();
    Transform* b = scene.CreateGameObject("B")->transform();
    state->SetTarget(a);
    EXPECT_TRUE(state->engaged);
    EXPECT_EQ(state->shootingTarget.get(), a);
    // Letting go of some other transform must leave the current engagement alone.
    state->CheckTarget(b);
    EXPECT_TRUE(state->engaged);
    state->CheckTarget(a);
    EXPECT_FALSE(state->engaged);
    // The scene is a local variable, so it must stop being the active one before it is destroyed
    // at the end of the test.
    Scene::SetActive(nullptr);
}

}  // namespace
}  // namespace game
