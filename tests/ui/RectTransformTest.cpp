/*
 * Checks how anchors, pivot, sizeDelta and anchoredPosition turn into a screen rectangle, with y
 * growing upwards from the bottom edge. Add builds one rectangle from those values and ExpectRect
 * compares the result within a small tolerance. The cases go from widgets tied to screen edges,
 * through scaled parents and placing by screen point, to a world-space canvas that is drawn but
 * takes no pointer hits.
 */
#include <gtest/gtest.h>

#include "ui/UiFixture.h"

namespace platform {
namespace {

void ExpectRect(const Rect& expected, const Rect& actual, const std::string& what) {
    EXPECT_NEAR(expected.x, actual.x, 1e-3f) << what;
    EXPECT_NEAR(expected.y, actual.y, 1e-3f) << what;
    EXPECT_NEAR(expected.width, actual.width, 1e-3f) << what;
    EXPECT_NEAR(expected.height, actual.height, 1e-3f) << what;
}

class Layout : public UiFixture, public ::testing::WithParamInterface<float> {
protected:
    RectTransform* Add(const char* name, GameObject* parent, Vector2 aMin, Vector2 aMax, Vector2 pivot, Vector2 size,
                       Vector2 pos) {
        auto* rt = Make(name, parent)->AddComponent<RectTransform>();
        rt->anchorMin = aMin;
        rt->anchorMax = aMax;
        rt->pivot = pivot;
        rt->sizeDelta = size;
        rt->anchoredPosition = pos;
        return rt;
    }
};

// The same layout on a 16:9 desktop and a wide phone: anchored widgets follow their edges.
TEST_P(Layout, AnchorsFollowTheScreenEdges) {
    const float w = GetParam(), h = 1080;
    Screen::SetSize(w, h);
    GameObject* canvas = MakeCanvas("Canvas");
    ExpectRect({0, 0, w, h}, canvas->GetComponent<RectTransform>()->screenRect(), "the canvas fills the screen");

    // Where the anchors span the parent, sizeDelta is added to the span, so the width is w + 0.
    // Where they coincide it is the size itself, so the height is 100, hanging from the top edge
    // by the pivot at y = 1.
    RectTransform* topBar = Add("TopBar", canvas, {0, 1}, {1, 1}, {0.5f, 1}, {0, 100}, {0, 0});
    ExpectRect({0, h - 100, w, 100}, topBar->screenRect(), "stretched along the top");
    // The pivot is the button's own bottom-right corner and lands at (w - 20, 20), so the left
    // edge is w - 20 - 200 = w - 220.
    RectTransform* corner = Add("Fire", canvas, {1, 0}, {1, 0}, {1, 0}, {200, 80}, {-20, 20});
    ExpectRect({w - 220, 20, 200, 80}, corner->screenRect(), "bottom-right with a margin");
    RectTransform* panel = Add("Panel", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 200}, {0, 50});
    ExpectRect({w / 2 - 150, h / 2 - 50, 300, 200}, panel->screenRect(), "centred, raised");
    RectTransform* inset = Add("Inset", canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {-40, -40}, {0, 0});
    ExpectRect({20, 20, w - 40, h - 40}, inset->screenRect(), "stretched with margins");

    // Children lay out in their parent; the parent's scale scales them about its pivot.
    RectTransform* label = Add("Label", corner->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {-10, -10}, {0, 0});
    ExpectRect({w - 215, 25, 190, 70}, label->screenRect(), "inside the button");
    // The pivot at (w - 20, 20) stays put while 200 x 80 doubles to 400 x 160. The label's margin
    // of 5 doubles as well, so its corner is at w - 420 + 10 and 20 + 10.
    corner->transform()->SetLocalScale({2, 2, 1});
    ExpectRect({w - 420, 20, 400, 160}, corner->screenRect(), "scaled about its bottom-right pivot");
    ExpectRect({w - 410, 30, 380, 140}, label->screenRect(), "the child scales with it");
    EXPECT_NEAR(w - 20, corner->position().x, 1e-3f);
    EXPECT_NEAR(20, corner->position().y, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Screens, Layout, ::testing::Values(1920.0f, 2340.0f));

TEST_F(Layout, SetPositionPutsThePivotOnTheScreenPoint) {
    GameObject* canvas = MakeCanvas("Canvas");
    RectTransform* hand = Add("Hand", canvas, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {800, 300}, {0, 0});
    hand->transform()->SetLocalScale({0.5f, 0.5f, 1});
    // Halved, the hand is 400 wide, so its left edge is at 960 - 200 = 760. The card's offset
    // (100, 150) is halved too, which puts its pivot at (810, 75).
    RectTransform* card = Add("Card", hand->gameObject(), {0, 0}, {0, 0}, {0.5f, 0.5f}, {150, 220}, {100, 150});
    Vector3 first = card->position();
    EXPECT_NEAR(960 - 200 + 50, first.x, 1e-3f);
    EXPECT_NEAR(75, first.y, 1e-3f);
    card->SetPosition({1200, 700, 0});
    EXPECT_NEAR(1200, card->position().x, 1e-3f);
    EXPECT_NEAR(700, card->position().y, 1e-3f);
    // Going back to the first point must undo the parent's scale and anchor and give the unscaled
    // offset again.
    card->SetPosition(first);
    EXPECT_NEAR(100, card->anchoredPosition.x, 1e-3f) << "back where it was";
    EXPECT_NEAR(150, card->anchoredPosition.y, 1e-3f);
}

TEST_F(Layout, WorldSpaceCanvasesLayOutInTheirOwnPlaneAndTakeNoPointer) {
    GameObject* bar = MakeCanvas("HealthBar");
    bar->GetComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
    auto* root = bar->GetComponent<RectTransform>();
    // This canvas takes its size from sizeDelta instead of the screen: 2 x 0.25 around its centre
    // puts the corner at (-1, -0.125).
    root->sizeDelta = {2, 0.25f};
    GameObject* fill = Make("Fill", bar);
    auto* fillRt = fill->AddComponent<RectTransform>();
    fillRt->anchorMin = {0, 0};
    fillRt->anchorMax = {1, 1};
    fillRt->sizeDelta = {0, 0};
    fill->AddComponent<Image>();
    ExpectRect({-1, -0.125f, 2, 0.25f}, fillRt->screenRect(), "in the canvas's own units, around its pivot");
    EXPECT_FALSE(fillRt->onScreen());
    EXPECT_EQ(nullptr, events().Raycast({0, 0}));
    EXPECT_EQ(1u, events().GraphicsInDrawOrder().size()) << "drawn all the same";
}

}  // namespace
}  // namespace platform
