/*
 * Checks how marked-up text is split into runs of one colour and weight, how colour names and hex
 * codes are read, and how the Text component uses both. The parameterised cases compare whole
 * lists of runs, so a wrong split fails as surely as a wrong colour.
 */
#include <gtest/gtest.h>

#include <cctype>

#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"

namespace platform {
namespace {

const Color kBase = Color::white();
// The name green means 128 of 255, not full brightness.
const Color kGreen{0, 128 / 255.0f, 0, 1};
const Color kRed{1, 0, 0, 1};

struct RichCase {
    const char* label;
    std::string text;
    std::vector<TextRun> runs;
    friend void PrintTo(const RichCase& c, std::ostream* os) { *os << c.label; }
};

class RichTextRuns : public ::testing::TestWithParam<RichCase> {};

TEST_P(RichTextRuns, SplitIntoColouredRuns) {
    std::vector<TextRun> runs = ParseRichText(GetParam().text, kBase);
    ASSERT_EQ(GetParam().runs.size(), runs.size()) << GetParam().text;
    for (size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(GetParam().runs[i].text, runs[i].text) << "run " << i;
        EXPECT_EQ(GetParam().runs[i].color, runs[i].color) << "run " << i << " of " << GetParam().text;
        EXPECT_EQ(GetParam().runs[i].bold, runs[i].bold) << "run " << i;
    }
}

// Closing a colour returns to the enclosing one, as nested shows with c red again. Hex pairs are
// divided by 255: 33 is 51 / 255 = 0.2, and 66 is 0.4. Size tags vanish without starting a run, so
// the space and the exclamation mark stay together. Tags that cannot be used remain as text, and
// empty runs are left out.
INSTANTIATE_TEST_SUITE_P(
    Texts, RichTextRuns,
    ::testing::Values(
        // The reward label: a colour tag that is never closed runs to the end.
        RichCase{"unclosed",
                 "Coins 120<color=green> (+" + std::to_string(35) + ")",
                 {{"Coins 120", kBase}, {" (+35)", kGreen}}},
        RichCase{"closed", "a<color=red>b</color>c", {{"a", kBase}, {"b", kRed}, {"c", kBase}}},
        RichCase{"hex", "<color=#3366FF>x</color>", {{"x", {0.2f, 0.4f, 1.0f, 1.0f}}}},
        RichCase{"hex with alpha, quoted", "<color=\"#ff000080\">x", {{"x", {1, 0, 0, 128 / 255.0f}}}},
        RichCase{"nested",
                 "<color=red>a<color=green>b</color>c</color>d",
                 {{"a", kRed}, {"b", kGreen}, {"c", kRed}, {"d", kBase}}},
        RichCase{"bold and size", "<b>Win</b> <size=40>!</size>", {{"Win", kBase, true}, {" !", kBase}}},
        RichCase{"unknown colour stays literal", "<color=sparkly>x", {{"<color=sparkly>x", kBase}}},
        RichCase{"stray closing tag stays literal", "a</color>b", {{"a</color>b", kBase}}},
        RichCase{"not a tag", "3 < 4 > 2", {{"3 < 4 > 2", kBase}}},
        RichCase{"unterminated tag", "<color=red", {{"<color=red", kBase}}},
        RichCase{"tags only", "<color=red></color>", {}}),
    [](const auto& info) {
        // GoogleTest allows only letters, digits and underscores here: "not a tag" becomes
        // not_a_tag. The cast matters because isalnum is undefined for negative char values.
        std::string s = info.param.label;
        for (char& c : s)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return s;
    });

TEST(RichText, NamedAndHexColours) {
    Color c;
    EXPECT_TRUE(ParseRichTextColor("yellow", c));
    EXPECT_EQ((Color{1, 1, 0, 1}), c);
    EXPECT_TRUE(ParseRichTextColor("#fff", c));
    EXPECT_EQ(Color::white(), c);
    // Five digits fit no accepted length; the next one has six, but g is no hex digit.
    EXPECT_FALSE(ParseRichTextColor("#12345", c));
    EXPECT_FALSE(ParseRichTextColor("#gg0000", c));
    EXPECT_FALSE(ParseRichTextColor("Green", c)) << "names are lower case";
}

TEST(RichText, TextComponentUsesItsColourAndCanTurnTagsOff) {
    Text t;
    t.color = Color::black();
    t.text = "Score <color=red>9</color>";
    // Nothing follows the closing tag, so there are two runs, the first in the component's own
    // colour.
    std::vector<TextRun> runs = t.runs();
    ASSERT_EQ(2u, runs.size());
    EXPECT_EQ(Color::black(), runs[0].color);
    EXPECT_EQ(kRed, runs[1].color);
    EXPECT_EQ("Score 9", t.displayedText());
    t.richText = false;
    ASSERT_EQ(1u, t.runs().size());
    EXPECT_EQ(t.text, t.runs()[0].text);
    EXPECT_EQ(t.text, t.displayedText());
}

}  // namespace
}  // namespace platform
