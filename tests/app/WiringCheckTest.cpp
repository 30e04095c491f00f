// The content checker refuses wiring that loads cleanly yet keeps attacks from landing or
// showing, naming the file and the JSON path of each fault.
#include <gtest/gtest.h>

#include <string>

#include "app/GameRun.h"

namespace {

// One fault in the miswired content folder. The first string is only printed when a case fails;
// the second is searched for as part of the output.
struct Miswiring {
    const char* fault;
    const char* line;  // what the checker must print
};

class WiringCheckTest : public ::testing::TestWithParam<Miswiring> {};

TEST_P(WiringCheckTest, TheCheckerRefusesTheFaultWithFileAndPath) {
    // Static, so the checker runs once per process and the cases that follow read the same result.
    static const GameRun run =
        RunGame(std::string("--check-content --content ") + ROADHOLD_TEST_DATA_DIR + "/miswired-content");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.output.find(GetParam().line), std::string::npos) << GetParam().fault << "\n" << run.output;
}

// The first two cases come from one prefab file, so the checker must report both faults of the
// same component.
INSTANTIATE_TEST_SUITE_P(
    Faults, WiringCheckTest,
    ::testing::Values(
        Miswiring{"no bar",
                  "prefabs/enemies/no_bar.json: components[0].healthCanvas: required reference \"healthCanvas\" of "
                  "HealthControllerEnemy is not set"},
        Miswiring{"no flash",
                  "prefabs/enemies/no_bar.json: components[0]: HealthControllerEnemy has no hit flash wired"},
        Miswiring{"pool on a moving body",
                  "prefabs/enemies/riding_pool.json: children[0].children[0]: a bullet pool under a moving body"},
        Miswiring{"mask takes in the base's layer",
                  "prefabs/combat/shot.json: components[0].layerMask[1]: friendly shots stop on layer \"Default\""}));

TEST(WiringCheck, AMaskOutsideTheBasesLayerAndAPoolOffTheBodyPass) {
    // Needs a run of its own, since the static one above is local to the other test's body.
    GameRun run = RunGame(std::string("--check-content --content ") + ROADHOLD_TEST_DATA_DIR + "/miswired-content");
    EXPECT_EQ(run.output.find("layerMask[0]"), std::string::npos) << run.output;
    // The colon right after children[0] matters: the fault expected above reads
    // children[0].children[0], which does not match this text, so only a complaint about the body
    // itself would.
    EXPECT_EQ(run.output.find("riding_pool.json: children[0]:"), std::string::npos) << "the body itself is no pool";
}

}  // namespace
