#include <gtest/gtest.h>

#include <string>

#include "platform/backend/desktop/ScreenMapping.h"

namespace platform {
namespace {

struct MappingCase {
    int windowWidth, windowHeight, drawableWidth, drawableHeight;
    float logicalWidth;
};

class ScreenMappingTest : public ::testing::TestWithParam<MappingCase> {};

// The logical screen is 1080 high at every window size; its width follows the aspect ratio, and
// a high-DPI drawable of twice the window's points maps the same way.
TEST_P(ScreenMappingTest, MapsWindowCornersAndDrawablePixels) {
    const MappingCase c = GetParam();
    ScreenMapping m = ScreenMapping::For(c.windowWidth, c.windowHeight, c.drawableWidth, c.drawableHeight);
    EXPECT_FLOAT_EQ(m.logicalHeight, 1080.0f);
    EXPECT_NEAR(m.logicalWidth, c.logicalWidth, 0.01f);

    // Window points: top-left origin, y down; logical: bottom-left origin, y up.
    Vector2 topLeft = m.WindowToLogical(0, 0);
    EXPECT_FLOAT_EQ(topLeft.x, 0.0f);
    EXPECT_FLOAT_EQ(topLeft.y, 1080.0f);
    Vector2 bottomRight = m.WindowToLogical(static_cast<float>(c.windowWidth), static_cast<float>(c.windowHeight));
    EXPECT_NEAR(bottomRight.x, c.logicalWidth, 0.01f);
    EXPECT_NEAR(bottomRight.y, 0.0f, 1e-3f);
    Vector2 quarter = m.WindowToLogical(c.windowWidth * 0.25f, c.windowHeight * 0.25f);
    EXPECT_NEAR(quarter.x, c.logicalWidth * 0.25f, 0.01f);
    EXPECT_NEAR(quarter.y, 810.0f, 0.01f);

    // A touch at the window's centre lands at the logical centre.
    Vector2 touch = m.NormalizedToLogical(0.5f, 0.5f);
    EXPECT_NEAR(touch.x, c.logicalWidth / 2, 0.01f);
    EXPECT_NEAR(touch.y, 540.0f, 0.01f);

    // A minimap viewport in the top-right quarter lands on the drawable's top-right quarter.
    Rect d = m.LogicalToDrawable({c.logicalWidth * 0.75f, 810.0f, c.logicalWidth * 0.25f, 270.0f});
    EXPECT_NEAR(d.x, c.drawableWidth * 0.75f, 0.05f);
    EXPECT_NEAR(d.y, c.drawableHeight * 0.75f, 0.05f);
    EXPECT_NEAR(d.xMax(), static_cast<float>(c.drawableWidth), 0.05f);
    EXPECT_NEAR(d.yMax(), static_cast<float>(c.drawableHeight), 0.05f);
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, ScreenMappingTest,
                         ::testing::Values(MappingCase{1280, 720, 1280, 720, 1920.0f},
                                           MappingCase{800, 1000, 1600, 2000, 864.0f},
                                           MappingCase{1024, 768, 1024, 768, 1440.0f}),
                         [](const ::testing::TestParamInfo<MappingCase>& info) {
                             return std::to_string(info.param.drawableWidth) + "x" +
                                    std::to_string(info.param.drawableHeight);
                         });

TEST(ScreenMappingEdges, MinimisedWindowKeepsAUsableScreen) {
    ScreenMapping m = ScreenMapping::For(0, 0, 0, 0);
    EXPECT_FLOAT_EQ(m.logicalHeight, 1080.0f);
    EXPECT_GT(m.logicalWidth, 0.0f);
    Vector2 p = m.WindowToLogical(0, 0);
    EXPECT_FLOAT_EQ(p.y, 1080.0f);
}

}  // namespace
}  // namespace platform
