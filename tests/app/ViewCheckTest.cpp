// The content checker keeps every level's fight where the player looks: the last 40 m of each
// road inside the default view, and each place where an enemy waits for a unit within one pan.
// The fixture's level 1 keeps both; levels 2 and 3 break one rule each way they can be broken;
// level 4 holds values of the wrong kind, which the level checker reports and this one passes over;
// level 5 sees its road whole from too high for its soldiers to read.
#include <gtest/gtest.h>

#include <string>

#include "app/GameRun.h"

namespace {

const GameRun& Checked() {
    static const GameRun run =
        RunGame(std::string("--check-content --content ") + ROADHOLD_TEST_DATA_DIR + "/out-of-view-content");
    return run;
}

struct OutOfView {
    const char* fault;
    const char* line;  // what the checker must print
};

class ViewCheckTest : public ::testing::TestWithParam<OutOfView> {};

TEST_P(ViewCheckTest, TheCheckerNamesTheLevelFileAndThePath) {
    EXPECT_EQ(Checked().exitCode, 1);
    EXPECT_NE(Checked().output.find(GetParam().line), std::string::npos) << GetParam().fault << "\n"
                                                                         << Checked().output;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ViewCheckTest,
    ::testing::Values(
        OutOfView{"a road that swings out of view near the base",
                  "levels/2.json: roads[1].points: the last 40 m of this road must lie inside the default view"},
        OutOfView{"a base far up the field, its road with it",
                  "levels/3.json: roads[0].points: the last 40 m of this road must lie inside the default view"},
        OutOfView{"a helicopter's spawn point beyond a pan",
                  "levels/2.json: roads[2].spawn.position: \"helicopter\" waits at this spawn point [0, 0, 150], "
                  "more than one pan"},
        OutOfView{"a flag moved off with its kit by the level",
                  "levels/2.json: scenery[0]: jeeps roam to its flag \"Near\" at [80, 0, 14], more than one pan"},
        OutOfView{"a camera so high that the road's soldiers shrink",
                  "levels/5.json: roads[0].points: a soldier at [0, 0, 4] on the last 40 m of this road stands 22 px "
                  "tall in the default view at 1280 x 720, under 32"},
        OutOfView{"rocket troopers stopping short of a base out of reach",
                  "levels/3.json: waves[0]: rocket troopers from road 1 stop at [0, 0, 190], more than one pan"}));

// A spawn point one pan up the field, flags moved by their instance, a road's far end beyond the
// view, troopers from the field's corner: all allowed. Enemies that do not wait are never blamed
// for where they enter, and a place is reported once however many waves wait there.
TEST(ViewCheck, WhatTheRulesAllowPassesAndEachPlaceIsReportedOnce) {
    const std::string& out = Checked().output;
    EXPECT_EQ(out.find("levels/1.json"), std::string::npos) << out;
    EXPECT_EQ(out.find("levels/4.json"), std::string::npos) << out;
    EXPECT_EQ(out.find("Plain"), std::string::npos) << "a child without a flag's controller" << out;
    EXPECT_EQ(out.find("\"Far\""), std::string::npos) << out;
    EXPECT_EQ(out.find("\"tank\""), std::string::npos) << out;
    size_t first = out.find("roads[2].spawn.position");
    ASSERT_NE(first, std::string::npos) << out;
    EXPECT_EQ(out.find("roads[2].spawn.position", first + 1), std::string::npos) << "two waves, one place" << out;
}

}  // namespace
