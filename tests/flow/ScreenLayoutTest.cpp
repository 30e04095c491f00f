// The game's screens on every window shape a player may have: 16:9 and 21:9 landscape, a 4:3
// tablet and a portrait window. Every control and every label of the menu, the battle and the
// tutorial lies on the screen; the layout comes from the shipped content alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/GameModule.h"
#include "platform/render/Screen.h"
#include "platform/scene/ContentDatabase.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace game {
namespace {

using namespace platform;

struct Shape {
    int width, height;   // the window in device pixels
};

class ScreenLayoutTest : public ::testing::TestWithParam<Shape> {
protected:
    void SetUp() override { RegisterAllModules(); }
    void TearDown() override { Screen::Reset(); }
};

// The path of an object from the scene's root, for messages.
std::string PathOf(const GameObject* go) {
    std::string path;
    for (const Transform* t = go->transform(); t; t = t->parent()) path = "/" + t->gameObject()->name() + path;
    return path;
}

// Every widget under a screen overlay, shown or not: a panel that opens later must fit too.
void CollectWidgets(const GameObject& go, std::vector<const Graphic*>& out) {
    for (const auto& c : go.components())
        if (const auto* g = dynamic_cast<const Graphic*>(c.get())) out.push_back(g);
    for (const Transform* child : go.transform()->children()) CollectWidgets(*child->gameObject(), out);
}

TEST_P(ScreenLayoutTest, EveryWidgetOfTheMenuTheBattleAndTheTutorialIsOnTheScreen) {
    Screen::SetFromDevicePixels(GetParam().width, GetParam().height);
    ContentDatabase db(ROADHOLD_CONTENT_DIR);
    Scene scene("game", true);
    ASSERT_TRUE(db.LoadProject() && db.BuildScene("scenes/game.json", scene))
        << (db.errors().empty() ? "" : db.errors()[0].ToString());
    const Rect screen{0, 0, Screen::width(), Screen::height()};
    int checked = 0;
    for (const char* root : {"/MenuCanvas", "/Battle/Canvas", "/TutorialCanvas"}) {
        GameObject* canvas = scene.Find(root);
        ASSERT_NE(canvas, nullptr) << root;
        std::vector<const Graphic*> widgets;
        CollectWidgets(*canvas, widgets);
        for (const Graphic* g : widgets) {
            Rect r = g->screenRect();
            if (r.width <= 0 || r.height <= 0) continue;   // nothing to see or press
            ++checked;
            const float slack = 0.5f;
            EXPECT_TRUE(r.x >= screen.x - slack && r.y >= screen.y - slack && r.xMax() <= screen.xMax() + slack &&
                        r.yMax() <= screen.yMax() + slack)
                << PathOf(g->gameObject()) << " at [" << r.x << ".." << r.xMax() << " x " << r.y << ".." << r.yMax()
                << "] on a screen of " << screen.width << " x " << screen.height;
        }
    }
    EXPECT_GT(checked, 100) << "the shipped screens have their widgets";
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreenLayoutTest,
                         ::testing::Values(Shape{1280, 720}, Shape{2340, 1080}, Shape{1024, 768}, Shape{720, 1280}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace game
