/*
 * Builds small JSON scenes through the content database and checks that UI controls come out
 * working: pointer input reaches the methods named in their bindings, and text and layout have the
 * expected values. Each scene test writes its JSON into temporary content, loads the project,
 * builds into the fixture's scene, then inspects either the live objects or the reported errors.
 * Malformed bindings fail the build, while a binding to an unknown method builds and is reported
 * through the debug log. The last test needs no scene and queries the type registry directly.
 */
#include <gtest/gtest.h>

#include "content/ContentTestSupport.h"
#include "platform/runtime/Debug.h"
#include "platform/ui/PointerBindings.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "ui/UiFixture.h"

namespace platform {
namespace {

// The hit points and rectangles in the first test derive from these anchors, so the numbers must
// change together. PlayButton is 300 by 120, centred at the bottom and raised by 40, so it spans x
// 810 to 1110 and y 40 to 160 on a 1920 by 1080 screen.
const char* kScene = R"({ "name": "Menu", "objects": [
  { "name": "Game", "components": [{ "type": "UiReceiver" }] },
  { "name": "Canvas", "components": [{ "type": "RectTransform" }, { "type": "Canvas", "sortOrder": 2 }],
    "children": [
      { "name": "PlayButton", "components": [
          { "type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0],
            "sizeDelta": [300, 120], "anchoredPosition": [0, 40] },
          { "type": "Image", "sprite": "rounded", "color": "#6b8e23" },
          { "type": "Button", "onClick": [{ "target": "/Game", "method": "Say", "argument": "play" }] } ],
        "children": [
          { "name": "Label", "components": [
              { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
              { "type": "Text", "text": "<color=yellow>PLAY</color>", "fontSize": 48, "alignment": "MiddleCenter" } ] } ] },
      { "name": "Card0", "components": [
          { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [150, 220] },
          { "type": "Image" },
          { "type": "PointerBindings", "onPointerDown": [{ "target": "/Game", "method": "SetCard", "argument": 4 }] } ] },
      { "name": "Level", "components": [
          { "type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1], "sizeDelta": [400, 40] },
          { "type": "Image", "imageType": "Filled", "fillMethod": "Horizontal", "fillAmount": 0.25 } ] } ] }
] })";

class UiContent : public UiFixture {
protected:
    // The project must load before the scene is built, and a failed load skips the build. A false
    // result can therefore come from either step, and db.errors() tells which.
    bool Build(const std::string& sceneText) {
        content.Write("project.json", R"({ "layers": ["Default", "UI"], "scenes": ["scenes/menu.json"] })");
        content.Write("scenes/menu.json", sceneText);
        return db.LoadProject() && db.BuildScene("scenes/menu.json", scene());
    }
    TempContent content;
    // Declared after content because its initializer reads content.dir(); members are also
    // destroyed in reverse, so the database goes before the directory object.
    ContentDatabase db{content.dir()};
};

TEST_F(UiContent, ControlsLoadWithTheirBindingsAndWork) {
    ASSERT_TRUE(Build(kScene)) << Describe(db.errors());
    auto* game = scene().Find("/Game")->GetComponent<UiReceiver>();
    ASSERT_NE(nullptr, game);
    ClickAt(960, 100);
    EXPECT_EQ(std::vector<std::string>{"Say play"}, game->calls);
    // Card0 covers 150 by 220 from the bottom-left corner, so this point hits it. Its binding is
    // on pointer down, and the release must add no second call.
    Press(10, 10);
    Release(10, 10);
    // The extra parentheses keep the macro from splitting the initializer list at its comma.
    EXPECT_EQ((std::vector<std::string>{"Say play", "SetCard 4"}), game->calls);

    auto* label = scene().Find("/Canvas/PlayButton/Label")->GetComponent<Text>();
    EXPECT_EQ(TextAnchor::MiddleCenter, label->alignment);
    EXPECT_EQ("PLAY", label->displayedText());
    auto* bar = scene().Find("/Canvas/Level")->GetComponent<Image>();
    EXPECT_EQ(0.25f, bar->fillAmount());
    // Level is 400 by 40 in the top-right corner, so it starts at x 1520 and y 1040; a fill of
    // 0.25 leaves 100 units of width from the left.
    EXPECT_EQ((Rect{1520, 1040, 100, 40}), bar->filledScreenRect());

    // A clone's binding to something outside it keeps its target.
    GameObject* copy = scene().Instantiate(*scene().Find("/Canvas/PlayButton"), scene().Find("/Canvas")->transform());
    // Moves the copy to y 400 to 520, clear of the original, so the click at 460 can only reach
    // the copy.
    copy->GetComponent<RectTransform>()->anchoredPosition = {0, 400};
    ClickAt(960, 460);
    EXPECT_EQ("Say play", game->calls.back());
    EXPECT_EQ(3u, game->calls.size());
}

TEST_F(UiContent, ABindingArgumentMustBeAPlainValue) {
    const char* bad = R"({ "name": "Menu", "objects": [
      { "name": "Game", "components": [{ "type": "UiReceiver" }] },
      { "name": "B", "components": [{ "type": "Button",
          "onClick": [{ "target": "/Game", "method": "Say", "argument": [1, 2] }] }] } ] })";
    EXPECT_FALSE(Build(bad));
    ASSERT_FALSE(db.errors().empty());
    // Checking file, path and message shows that the build failed on the array argument and not
    // for some other reason.
    EXPECT_EQ("scenes/menu.json", db.errors()[0].file);
    EXPECT_NE(std::string::npos, db.errors()[0].jsonPath.find("onClick[0].argument")) << db.errors()[0].jsonPath;
    EXPECT_NE(std::string::npos, db.errors()[0].message.find("expected a method argument")) << db.errors()[0].message;
}

TEST_F(UiContent, ABindingToAMissingMethodIsReportedWhenTheControlWakes) {
    const char* typo = R"({ "name": "Menu", "objects": [
      { "name": "Game", "components": [{ "type": "UiReceiver" }] },
      { "name": "Canvas", "components": [{ "type": "Canvas" }], "children": [
        { "name": "Play", "components": [{ "type": "Button", "onClick": [{ "target": "/Game", "method": "PlayBtn" }] }] } ] } ] })";
    // The build succeeds here because the method name is looked up on the target only when the
    // button wakes.
    ASSERT_TRUE(Build(typo)) << Describe(db.errors());
    EXPECT_TRUE(Debug::Contains("Button on /Canvas/Play: no component on /Game has a bound method \"PlayBtn\""));
}

TEST(UiRegistration, EveryComponentIsKnownByName) {
    // This test does not use the fixture, so it registers the module itself before any lookup.
    RegisterUiModule();
    for (const char* name :
         {"Canvas", "RectTransform", "Graphic", "Image", "Text", "Selectable", "Button", "Slider", "PointerBindings"})
        EXPECT_NE(nullptr, TypeRegistry::Instance().Find(name)) << name;
    EXPECT_TRUE(TypeRegistry::Instance().Find("Button")->IsA(*TypeRegistry::Instance().Find("Selectable")));
    EXPECT_NE(nullptr, TypeRegistry::Instance().Find("Slider")->FindField("interactable"));
}

}  // namespace
}  // namespace platform
