// The level writer's one layout: every shipped level is already in it, a level keeps its meaning
// through it, and the layout's rules hold at their edges.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "game/GameModule.h"
#include "game/flow/LevelWriter.h"
#include "platform/content/ContentPath.h"
#include "services/TempFolder.h"

namespace game {
namespace {

using nlohmann::json;

std::string LevelFile(int n) { return std::string(ROADHOLD_CONTENT_DIR) + "/levels/" + std::to_string(n) + ".json"; }

TEST(LevelWriter, EveryShippedLevelIsWrittenAsItIsStored) {
    for (int n = 1; n <= kMaxLevel; ++n) {
        const std::string text = platform::testing::ReadFile(LevelFile(n));
        const std::string written = FormatLevelText(text);
        EXPECT_EQ(written, text) << "levels/" << n << ".json is not in the level writer's layout: run "
                                 << "roadhold --format-level content/levels/*.json";
        // Reordering keys and lines must never change what the level says.
        EXPECT_EQ(json::parse(written), json::parse(text)) << "levels/" << n << ".json";
        EXPECT_EQ(FormatLevelText(written), written) << "levels/" << n << ".json";
    }
}

struct Layout {
    const char* name;
    const char* text;
    const char* written;
};

class LevelWriterLayout : public ::testing::TestWithParam<Layout> {};

TEST_P(LevelWriterLayout, WritesTheOneLayout) {
    EXPECT_EQ(FormatLevelText(GetParam().text), GetParam().written);
    EXPECT_EQ(FormatLevelText(GetParam().written), GetParam().written) << "the layout is its own fixed point";
}

// `  "k": [1, 1, ..., 10]` of exactly `width` columns, counting a comma after it.
std::string Columns(size_t width, bool comma) {
    const size_t target = width - (comma ? 1 : 0) - 1;  // without the closing bracket
    std::string line = "  \"k\": [1";
    while (line.size() + 3 <= target) line += ", 1";
    line += std::string(target - line.size(), '0');
    return line + "]";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LevelWriterLayout,
    ::testing::Values(
        // The level's keys in the documented order, unknown ones after them as written; a wave's
        // and a road's keys in theirs; a node's keys as its author wrote them.
        Layout{"LevelKeysInTheirOrder",
               R"({"zeta": 1, "waves": [{"road": 1, "count": 2, "enemy": "tank"}], "palette": "summer",)"
               R"( "scenery": [{"scale": [1, 1, 1], "name": "T"}], "alpha": 2,)"
               R"( "roads": [{"spawn": {"rotation": [0, 0, 0], "position": [0, 0, 9]}, "points": []}]})",
               "{\n"
               "  \"palette\": \"summer\",\n"
               "  \"roads\": [{\"points\": [], \"spawn\": {\"position\": [0, 0, 9], \"rotation\": [0, 0, 0]}}],\n"
               "  \"waves\": [{\"enemy\": \"tank\", \"count\": 2, \"road\": 1}],\n"
               "  \"scenery\": [{\"scale\": [1, 1, 1], \"name\": \"T\"}],\n"
               "  \"zeta\": 1,\n"
               "  \"alpha\": 2\n"
               "}\n"},
        // Numbers keep their kind and shortest form; text keeps its characters.
        Layout{"NumbersAndText", R"({"firstCoins":320,"enemyHealth":1.0,"longTime":0.1,"palette":"h\u00e9 \"x\""})",
               "{\n"
               "  \"palette\": \"h\xC3\xA9 \\\"x\\\"\",\n"
               "  \"firstCoins\": 320,\n"
               "  \"longTime\": 0.1,\n"
               "  \"enemyHealth\": 1.0\n"
               "}\n"},
        Layout{"EmptyListsStayOnTheirLine", R"({"scenery": [], "base": {}})",
               "{\n  \"base\": {},\n  \"scenery\": []\n}\n"},
        // A list too long for one line breaks into one element a line, each fitting its own.
        Layout{"LongListBreaksPerElement",
               R"({"minePlaces": [[-12.96, 0, 28], [-7.44, 0, 16], [5.76, 0, 28], [3.84, 0, 16], [1.25, 0, 2.5],)"
               R"( [1.25, 0, 2.5], [1.25, 0, 2.5]]})",
               "{\n"
               "  \"minePlaces\": [\n"
               "    [-12.96, 0, 28],\n"
               "    [-7.44, 0, 16],\n"
               "    [5.76, 0, 28],\n"
               "    [3.84, 0, 16],\n"
               "    [1.25, 0, 2.5],\n"
               "    [1.25, 0, 2.5],\n"
               "    [1.25, 0, 2.5]\n"
               "  ]\n"
               "}\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// 120 columns fit on one line, 121 do not; the comma after a value counts.
TEST(LevelWriter, ALineOfAHundredAndTwentyColumnsIsTheWidest) {
    for (bool comma : {false, true}) {
        const std::string fits = Columns(120, comma);
        ASSERT_EQ(fits.size() + (comma ? 1 : 0), 120u);
        const std::string tail = comma ? ",\n  \"z\": 0\n}\n" : "\n}\n";
        const std::string text = "{\n" + fits + tail;
        EXPECT_EQ(FormatLevelText(text), text) << "comma " << comma;
        const std::string over = "{\n" + fits.substr(0, fits.size() - 1) + "0]" + tail;
        EXPECT_NE(FormatLevelText(over).find("  \"k\": [\n    1,\n"), std::string::npos)
            << "a line of 121 columns breaks, comma " << comma;
    }
}

TEST(LevelWriter, RefusesWhatIsNotJson) { EXPECT_THROW(FormatLevelText("{\"waves\": [}"), json::parse_error); }

}  // namespace
}  // namespace game
