// The game's screens on every window shape a player may have: 16:9 and 21:9 landscape, a 4:3
// tablet and a portrait window. Every control and every label of the menu, the battle and the
// tutorial lies on the screen; the layout comes from the shipped content alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "game/GameModule.h"
#include "platform/render/Screen.h"
#include "platform/scene/ContentDatabase.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace game {
namespace {

using namespace platform;

struct Shape {
    int width, height;  // the window in device pixels
    friend void PrintTo(const Shape& s, std::ostream* os) { *os << s.width << " x " << s.height; }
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
            if (r.width <= 0 || r.height <= 0) continue;  // nothing to see or press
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

// Relative luminance and contrast ratio as the web's accessibility guidelines define them.
float Luminance(const Color& c) {
    auto channel = [](float v) { return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * channel(c.r) + 0.7152f * channel(c.g) + 0.0722f * channel(c.b);
}
float Contrast(const Color& a, const Color& b) {
    float la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}
Color Over(const Color& top, const Color& below) {
    float a = top.a;
    return {top.r * a + below.r * (1 - a), top.g * a + below.g * (1 - a), top.b * a + below.b * (1 - a), 1};
}

// Whether `other` shows whenever `go` does: every switched-off object above it is above `go` too
// (a page's backdrop is no backing for the texts of another page).
bool ShownWith(const GameObject* other, const GameObject* go) {
    auto above = [go](const Transform* t) {
        for (const Transform* a = go->transform(); a; a = a->parent())
            if (a == t) return true;
        return false;
    };
    for (const Transform* t = other->transform(); t; t = t->parent())
        if (!t->gameObject()->activeSelf() && !above(t)) return false;
    return true;
}

// The plain panels drawn before `text` under its middle, back to front. Pictures (icons, coins)
// and bars are not backings.
std::vector<const Image*> PanelsUnder(const Text& text, const std::vector<const Graphic*>& drawOrder) {
    Vector2 middle = text.screenRect().center();
    std::vector<const Image*> panels;
    for (const Graphic* g : drawOrder) {
        if (g == &text) break;
        const auto* image = dynamic_cast<const Image*>(g);
        if (!image || !(image->sprite.empty() || SpriteName::IsShape(image->sprite.name))) continue;
        if (image->imageType == ImageType::Filled || image->color.a < 0.05f) continue;
        if (image->screenRect().Contains(middle) && ShownWith(image->gameObject(), text.gameObject()))
            panels.push_back(image);
    }
    return panels;
}

// What shows behind a text: its panels over the field, or, where the field shows through, each
// of the brightest and the darkest field under them.
std::vector<Color> Behind(const std::vector<const Image*>& panels) {
    size_t firstShown = 0;
    for (size_t i = 0; i < panels.size(); ++i)
        if (panels[i]->color.a >= 0.99f) firstShown = i;
    std::vector<Color> behind{Color{1, 1, 1, 1}, Color{0, 0, 0, 1}};
    for (size_t i = firstShown; i < panels.size(); ++i)
        for (Color& c : behind) c = Over(panels[i]->color, c);
    return behind;
}

// Every label, on a button or card or over the field where the 3D scene shows behind it: 4.5 : 1
// at least against its backing, over the brightest and the darkest field.
TEST(ScreenTextTest, EveryLabelStandsOutFromItsBacking) {
    RegisterAllModules();
    ContentDatabase db(ROADHOLD_CONTENT_DIR);
    Scene scene("game", true);
    ASSERT_TRUE(db.LoadProject() && db.BuildScene("scenes/game.json", scene));
    int texts = 0;
    for (const char* root : {"/MenuCanvas", "/Battle/Canvas", "/TutorialCanvas"}) {
        std::vector<const Graphic*> widgets;
        CollectWidgets(*scene.Find(root), widgets);
        for (const Graphic* g : widgets) {
            const auto* text = dynamic_cast<const Text*>(g);
            // The gun's sight is a mark to aim with, not a text to read.
            if (!text || text->gameObject()->name() == "Crosshair") continue;
            std::vector<const Image*> panels = PanelsUnder(*text, widgets);
            ++texts;
            std::vector<Color> inks{text->color};
            for (const TextRun& run : text->runs()) inks.push_back(run.color);
            for (const Color& back : Behind(panels))
                for (const Color& ink : inks) {
                    float ratio = Contrast(Over(ink, back), back);
                    EXPECT_GE(ratio, 4.5f) << PathOf(text->gameObject()) << " \"" << text->displayedText() << "\" on "
                                           << (panels.empty() ? "the open field" : PathOf(panels.back()->gameObject()))
                                           << ": " << ratio << " : 1";
                }
        }
    }
    EXPECT_GT(texts, 40) << "the hints, the HUD's counts, the buttons' and the cards' labels";
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreenLayoutTest,
                         ::testing::Values(Shape{1280, 720}, Shape{2340, 1080}, Shape{1024, 768}, Shape{720, 1280}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace game
