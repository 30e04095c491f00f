/*
 * Checks when an off-screen arrow appears, where it sits and which way it points. The fixture sets
 * up a main camera and an indicator with a 40-pixel margin on a 1920 x 1080 screen. PlaceTarget
 * moves the indicator's own object, its target by default, and runs the frame that refreshes the
 * results. A table of targets then drives the edge checks.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>

#include "platform/fx/FxModule.h"
#include "platform/fx/OffScreenIndicator.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "support/SceneFixture.h"

namespace platform {
namespace {

class Indicator : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        RegisterFxModule();
        Screen::Reset();
        camera = Spawn<Camera>("Main Camera");
        camera->gameObject()->SetTag("MainCamera");
        indicator = Spawn<OffScreenIndicator>("Tank");
        indicator->edgeMargin = 40;
    }
    void PlaceTarget(Vector3 p) {
        indicator->transform()->SetPosition(p);
        Tick();
    }
    Camera* camera = nullptr;
    OffScreenIndicator* indicator = nullptr;
};

TEST_F(Indicator, OnScreenTargetsShowNoArrow) {
    PlaceTarget({0, 0, 10});
    EXPECT_FALSE(indicator->isOffScreen);
    EXPECT_NEAR(960, indicator->screenPosition.x, 1e-2f);
    EXPECT_NEAR(540, indicator->screenPosition.y, 1e-2f);
    EXPECT_TRUE(OffScreenIndicator::Showing(scene()).empty());
}

// Positions are pixels from the bottom left; angles are degrees counterclockwise, with 0 to the
// right and 90 up.
struct EdgeCase {
    const char* label;
    Vector3 target;
    Vector2 position;
    float angle;
    friend void PrintTo(const EdgeCase& c, std::ostream* os) { *os << c.label; }
};

class IndicatorEdges : public Indicator, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(IndicatorEdges, ArrowSitsOnTheEdgeAndPointsAtTheTarget) {
    const EdgeCase& c = GetParam();
    PlaceTarget(c.target);
    EXPECT_TRUE(indicator->isOffScreen);
    EXPECT_NEAR(c.position.x, indicator->screenPosition.x, 0.5f) << c.label;
    EXPECT_NEAR(c.position.y, indicator->screenPosition.y, 0.5f) << c.label;
    // Wraps the difference into -180 to 180, so that -180 and 180 agree: -360 + 540 is 180, and
    // taking 180 off leaves 0.
    float turn = std::fmod(indicator->arrowAngle - c.angle + 540.0f, 360.0f) - 180.0f;
    EXPECT_NEAR(0.0f, turn, 0.1f) << c.label << ": " << indicator->arrowAngle;
    EXPECT_EQ(std::vector<OffScreenIndicator*>{indicator}, OffScreenIndicator::Showing(scene()));
}

// For the low left target the direction is (-200, -20), a slope of 0.1. The arrow stops 920 pixels
// left of the centre, so it sits 92 below the middle, at y 448, and atan(0.1) is 5.7106 degrees.
INSTANTIATE_TEST_SUITE_P(
    Targets, IndicatorEdges,
    ::testing::Values(EdgeCase{"right", {100, 0, 10}, {1880, 540}, 0}, EdgeCase{"above", {0, 100, 10}, {960, 1040}, 90},
                      EdgeCase{"left and a little low", {-200, -20, 10}, {40, 540 - 920 * 0.1f}, -180 + 5.7106f},
                      EdgeCase{"behind, to the left", {-10, 0, -10}, {40, 540}, 180},
                      EdgeCase{"straight behind", {0, 0, -10}, {960, 40}, -90}),
    [](const auto& info) {
        // Test names may not hold spaces or punctuation, so "straight behind" becomes
        // "straight_behind".
        std::string s = info.param.label;
        for (char& ch : s)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return s;
    });

TEST_F(Indicator, OnlyWhileEnabledAndWithAMainCamera) {
    PlaceTarget({100, 0, 10});
    ASSERT_TRUE(indicator->showsArrow());
    indicator->SetEnabled(false);
    // No Tick in between: disabling clears the state at once, while enabling needs a frame to
    // compute it again.
    EXPECT_FALSE(indicator->isOffScreen);
    EXPECT_TRUE(OffScreenIndicator::Showing(scene()).empty());
    indicator->SetEnabled(true);
    Tick();
    EXPECT_TRUE(indicator->showsArrow());
    camera->gameObject()->SetTag("Untagged");
    Tick();
    EXPECT_FALSE(indicator->isOffScreen) << "no main camera, no arrow";
}

TEST_F(Indicator, ATargetOtherThanItsOwnObject) {
    GameObject* wave = Make("WaveStart");
    wave->transform()->SetPosition({0, 100, 10});
    // The indicator's own object is in view, so an arrow pointing up can come only from the
    // separate target.
    indicator->transform()->SetPosition({0, 0, 10});
    indicator->target = wave->transform();
    Tick();
    EXPECT_TRUE(indicator->isOffScreen);
    EXPECT_NEAR(90, indicator->arrowAngle, 0.1f);
    scene().Destroy(wave);
    Tick();
    EXPECT_FALSE(indicator->isOffScreen) << "a target that is gone is pointed at no more";
}

}  // namespace
}  // namespace platform
