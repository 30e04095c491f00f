// The battle workload the benchmark times: its geometry, its rules and a short run that must stay
// plausible, so the workload cannot rot while nobody runs the benchmark.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bench/battle/Battle.h"

namespace game::battle {
namespace {

TEST(BattleRulesTest, RoadsZigZagFromTheFarEndToTheNear) {
    EXPECT_EQ(RoadPoint(0, 0), (Vector3{-30, 1, 150}));
    EXPECT_EQ(RoadPoint(0, 7), (Vector3{-50, 1, -150}));
    EXPECT_EQ(RoadPoint(2, 1).x, 30.0f);
    EXPECT_NEAR(RoadPoint(1, 1).z, 107.142857f, 1e-4f);
    EXPECT_NEAR(SegmentLength(1, 3), 47.294130f, 1e-4f);
    EXPECT_NEAR(RoadLength(2), 331.058907f, 1e-3f);
}

TEST(BattleRulesTest, EnemiesSpreadEvenlyAlongTheirRoads) {
    RoadPlace first = EnemyStart(4, 60);  // road 1, the second of 20: 1/20 of the way
    EXPECT_EQ(first.road, 1);
    EXPECT_EQ(first.nextPoint, 1);
    EXPECT_NEAR(Vector3::Distance(first.position, RoadPoint(1, 0)), 331.058907f / 20, 1e-3f);
    RoadPlace head = EnemyStart(2, 60);
    EXPECT_EQ(head.position, RoadPoint(2, 0));
    RoadPlace later = EnemyStart(57, 60);  // road 0, the 20th of 20: on the last segment
    EXPECT_EQ(later.road, 0);
    EXPECT_EQ(later.nextPoint, 7);
    // Road 2 of N = 61 has one enemy fewer than road 0.
    EXPECT_NEAR(Vector3::Distance(EnemyStart(5, 61).position, RoadPoint(2, 0)), 331.058907f / 20, 1e-3f);
}

TEST(BattleRulesTest, UnitsStandInTwoRowsBetweenTheRoads) {
    EXPECT_EQ(UnitCount(60), 20);
    EXPECT_EQ(UnitPosition(0, 20), (Vector3{-20, 1, 126}));
    EXPECT_EQ(UnitPosition(1, 20), (Vector3{20, 1, 126}));
    EXPECT_EQ(UnitPosition(2, 20).z, 98.0f);
    EXPECT_EQ(UnitPosition(19, 20), (Vector3{20, 1, -126}));
}

TEST(BattleRulesTest, TheCooldownAllowsTwoShotsEveryFifteenSteps) {
    EXPECT_EQ(MaxShots(1, 3000), 401);
    EXPECT_EQ(MaxShots(100, 3000), 40100);
    EXPECT_EQ(MaxShots(1, 1), 1);
    EXPECT_EQ(MaxShots(1, 9), 2);   // shots at steps 1 and 9
    EXPECT_EQ(MaxShots(1, 16), 3);  // and 16
}

struct BrokenCase {
    BattleCounters counters;
    const char* complaint;  // part of the line that names the broken rule
};

class BattlePlausibilityTest : public ::testing::TestWithParam<BrokenCase> {};

// A clean 60-second battle of 60 enemies, then one rule broken at a time.
constexpr BattleCounters kClean{5121, 4965, 106, 896, 813, 3600, 3000};

TEST_P(BattlePlausibilityTest, NamesTheBrokenRule) {
    ASSERT_TRUE(CheckPlausible(kClean, 60, 3600).empty());
    std::vector<std::string> broken = CheckPlausible(GetParam().counters, 60, 3600);
    ASSERT_FALSE(broken.empty()) << GetParam().complaint;
    bool named = false;
    for (const std::string& line : broken) named = named || line.find(GetParam().complaint) != std::string::npos;
    EXPECT_TRUE(named) << GetParam().complaint << " not in " << ::testing::PrintToString(broken);
}

INSTANTIATE_TEST_SUITE_P(Rules, BattlePlausibilityTest,
                         ::testing::Values(BrokenCase{{5121, 4965, 106, 896, 813, 3599, 3000}, "frames ran"},
                                           BrokenCase{{5121, 4965, 106, 896, 813, 3600, 2999}, "physics steps ran"},
                                           BrokenCase{{5121, 4965, 0, 896, 813, 3600, 3000}, "no enemy died"},
                                           BrokenCase{{5121, 0, 0, 896, 813, 3600, 3000}, "no bullet hit"},
                                           BrokenCase{{5121, 5122, 106, 896, 813, 3600, 3000}, "more hits"},
                                           BrokenCase{{5121, 4965, 125, 896, 813, 3600, 3000}, "deaths need"},
                                           BrokenCase{{8021, 4965, 106, 896, 813, 3600, 3000}, "shots exceed"},
                                           BrokenCase{{5121, 4965, 106, 896, 897, 3600, 3000}, "more exit reports"}));

class BattleSceneTest : public ::testing::Test {
protected:
    void SetUp() override { platform::Scene::SetActive(nullptr); }
};

// Forty hits kill; the enemy comes back at its road's head with a new life.
TEST_F(BattleSceneTest, AnEnemyDiesOnTheFortiethHitAndRespawns) {
    Battle battle(3);
    auto* enemy = battle.scene().FindObjectOfType<BattleEnemy>();
    ASSERT_NE(enemy, nullptr);
    enemy->transform()->SetPosition({0, 1, 0});
    for (int i = 0; i < 39; ++i) enemy->TakeHit(kBulletDamage);
    EXPECT_EQ(battle.counters().deaths, 0);
    EXPECT_EQ(enemy->life, 0);
    enemy->TakeHit(kBulletDamage);
    EXPECT_EQ(battle.counters().deaths, 1);
    EXPECT_EQ(enemy->life, 1);
    EXPECT_EQ(enemy->hp, kEnemyHp);
    EXPECT_EQ(enemy->transform()->position(), RoadPoint(enemy->road, 0));
}

// Ten simulated seconds of 60 enemies: every rule holds, and a second run gives the same tallies.
TEST_F(BattleSceneTest, AShortBattleIsPlausibleAndRepeatable) {
    constexpr int kFrames = 600;
    BattleCounters first;
    {
        Battle battle(60);
        battle.RunFrames(kFrames);
        first = battle.counters();
    }
    for (const std::string& broken : CheckPlausible(first, 60, kFrames)) ADD_FAILURE() << broken;
    EXPECT_GT(first.enters, 0);
    Battle again(60);
    again.RunFrames(kFrames);
    EXPECT_EQ(again.counters(), first);
}

}  // namespace
}  // namespace game::battle
