/*
 * Plays pointer and touch input against buttons, bindings and sliders, and checks which bound
 * methods get called. Bindings lead to a receiver whose calls land in a log; TakeCalls returns and
 * empties it, so each check sees only what happened since the last one. Slider values are
 * collected in a list of their own, which keeps growing through a test.
 */
#include <gtest/gtest.h>

#include "platform/runtime/Debug.h"
#include "platform/ui/PointerBindings.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "ui/UiFixture.h"

namespace platform {
namespace {

using Calls = std::vector<std::string>;

// Rectangles are x, y, width, height: Play covers x 100 to 300 and y 100 to 200, so (150, 150)
// hits it and (500, 500) misses.
class Clicks : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        canvas = MakeCanvas("Canvas");
        play = MakeButton("Play", canvas, {100, 100, 200, 100});
    }
    GameObject* canvas = nullptr;
    Button* play = nullptr;
};

TEST_F(Clicks, AClickIsAPressAndAReleaseOverTheButton) {
    ClickAt(150, 150);
    EXPECT_EQ(Calls{"Clicked"}, TakeCalls());

    Press(150, 150);
    EXPECT_TRUE(play->isPressed());
    MoveTo(500, 500);
    Release(500, 500);
    EXPECT_EQ(Calls{}, TakeCalls()) << "released elsewhere";
    EXPECT_FALSE(play->isPressed()) << "the release still reaches the pressed button";

    Press(500, 500);
    MoveTo(150, 150);
    Release(150, 150);
    EXPECT_EQ(Calls{}, TakeCalls()) << "pressed elsewhere";

    Press(150, 150);
    MoveTo(600, 150);
    MoveTo(160, 160);
    Release(160, 160);
    EXPECT_EQ(Calls{"Clicked"}, TakeCalls()) << "wandering off and back still counts";
}

TEST_F(Clicks, TouchesClickToo) {
    Input::TouchDown(3, {120, 180});
    // A frame between down and up lets the UI see the press before the release. The finger id is
    // 3, so clicks cannot depend on the first finger.
    Tick();
    Input::TouchUp(3);
    Tick();
    EXPECT_EQ(Calls{"Clicked"}, TakeCalls());
}

TEST_F(Clicks, ANonInteractableButtonDoesNothingAndStillCoversWhatIsBehind) {
    // Has the same rectangle but logs Released, so a press leaking through Play would show up in
    // the log.
    Button* behind = MakeButton("Behind", canvas, {100, 100, 200, 100}, "Released");
    behind->transform()->SetSiblingIndex(0);  // drawn first, so under Play
    play->interactable = false;
    ClickAt(150, 150);
    EXPECT_EQ(Calls{}, TakeCalls());
    EXPECT_FALSE(play->isPressed());
    EXPECT_EQ(nullptr, events().currentSelectedGameObject()) << "it cannot be selected";
    EXPECT_EQ(play->disabledColor, play->currentTint());
    play->Click();
    EXPECT_EQ(Calls{}, TakeCalls()) << "not from code either";

    play->interactable = true;
    ClickAt(150, 150);
    EXPECT_EQ(Calls{"Clicked"}, TakeCalls());
    // A disabled button component no longer listens; the press falls to nothing here.
    play->SetEnabled(false);
    // Behind stays silent too: the press does not pass on to it just because Play's button stopped
    // listening.
    ClickAt(150, 150);
    EXPECT_EQ(Calls{}, TakeCalls());
}

TEST_F(Clicks, TheFrontMostWidgetTakesThePress) {
    // Overlaps Play from x 150 to 300, so x = 200 hits both and x = 120 only Play. Each button is
    // bound to a different method, and the log therefore tells which one took the press.
    Button* later = MakeButton("Later", canvas, {150, 120, 200, 100}, "Released");
    ClickAt(200, 150);
    EXPECT_EQ(Calls{"Released"}, TakeCalls()) << "the later sibling is in front";
    ClickAt(120, 150);
    EXPECT_EQ(Calls{"Clicked"}, TakeCalls()) << "only the earlier one is there";

    // A canvas with a higher sort order is in front, whatever the order they were made in.
    GameObject* popup = MakeCanvas("Popup", 5);
    MakeButton("Ok", popup, {0, 0, 400, 400}, "SetCard");
    ClickAt(200, 150);
    EXPECT_EQ(Calls{"SetCard 0"}, TakeCalls());
    // Moves the popup from the front to behind the first canvas, where it takes a press only once
    // Later and Play both let it through.
    popup->GetComponent<Canvas>()->sortOrder = -1;
    ClickAt(200, 150);
    EXPECT_EQ(Calls{"Released"}, TakeCalls());

    // Widgets that are not raycast targets, or are inactive, let the press through.
    later->GetComponent<Image>()->raycastTarget = false;
    ClickAt(200, 150);
    EXPECT_EQ(Calls{"Clicked"}, TakeCalls());
    play->gameObject()->SetActive(false);
    ClickAt(200, 150);
    EXPECT_EQ(Calls{"SetCard 0"}, TakeCalls()) << "through to the popup now behind";
}

TEST_F(Clicks, ALabelOnAButtonPassesThePressToTheButton) {
    GameObject* label = MakeWidget("Label", play->gameObject(), {0, 0, 200, 100});
    label->AddComponent<Text>()->text = "Play";
    // Makes sure the label really is the front-most hit; otherwise the click would reach the
    // button directly and prove nothing.
    ASSERT_EQ(label->GetComponent<Text>(), events().Raycast({150, 150}));
    ClickAt(150, 150);
    EXPECT_EQ(Calls{"Clicked"}, TakeCalls());
}

TEST_F(Clicks, SelectionAndPointerOverTheUi) {
    MakeWidget("Panel", canvas, {1000, 0, 300, 300})->AddComponent<Image>();
    MoveTo(1100, 100);
    EXPECT_TRUE(events().IsPointerOverGameObject());
    MoveTo(1500, 800);
    EXPECT_FALSE(events().IsPointerOverGameObject());

    ClickAt(150, 150);
    EXPECT_EQ(play->gameObject(), events().currentSelectedGameObject()) << "the clicked control stays selected";
    ClickAt(1100, 100);
    EXPECT_EQ(nullptr, events().currentSelectedGameObject()) << "a press on a plain panel clears the selection";
    // Selects Play again, so that the press on the world has a selection to clear.
    ClickAt(150, 150);
    ClickAt(1500, 800);
    EXPECT_EQ(nullptr, events().currentSelectedGameObject()) << "and so does a press on the world";
    EXPECT_EQ(&events(), EventSystem::current());
}

TEST_F(Clicks, PointerBindingsCallOnPressAndOnTheRelease) {
    GameObject* card = MakeWidget("Card2", canvas, {600, 0, 150, 220});
    card->AddComponent<Image>();
    auto* bindings = card->AddComponent<PointerBindings>();
    bindings->onPointerDown.push_back(Bind("SetCard", 2));
    bindings->onPointerUp.push_back(Bind("Released"));
    Press(650, 100);
    EXPECT_EQ(Calls{"SetCard 2"}, TakeCalls());
    MoveTo(900, 600);
    Release(900, 600);
    EXPECT_EQ(Calls{"Released"}, TakeCalls()) << "the release goes to the card pressed, wherever it is";
}

TEST_F(Clicks, BrokenBindingsAreReportedWithThePlaceOfTheControl) {
    // MakeButton has already bound Clicked, so these become bindings two to four. The two broken
    // ones sit between good ones to show that neither stops the rest.
    play->onClick.push_back(Bind("NoSuchMethod"));
    Binding orphan = Bind("Clicked");
    orphan.target.reset();
    play->onClick.push_back(orphan);
    play->onClick.push_back(Bind("Say", "after"));
    ClickAt(150, 150);
    EXPECT_EQ((Calls{"Clicked", "Say after"}), TakeCalls()) << "the good bindings still run, in order";
    EXPECT_TRUE(
        Debug::Contains("Button on /Canvas/Play: no component on /Manager has a bound method \"NoSuchMethod\""));
    EXPECT_TRUE(Debug::Contains("Button on /Canvas/Play: the binding to \"Clicked\" has no target object"));
}

// The track runs from x 100 to 500 and the values from 1 to 31, so a position gives 1 + 30 * (x -
// 100) / 400, rounded. At x = 300 that is 16, and the fill reaches (16 - 1) / 30 = 0.5.
class Sliders : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        GameObject* canvas = MakeCanvas("Canvas");
        GameObject* go = MakeWidget("Chooser", canvas, {100, 100, 400, 40});
        go->AddComponent<Image>();
        GameObject* fill = MakeWidget("Fill", go, {0, 0, 0, 0});
        slider = go->AddComponent<Slider>();
        slider->minValue = 1;
        slider->maxValue = 31;
        slider->wholeNumbers = true;
        slider->fillRect = fill->GetComponent<RectTransform>();
        slider->onValueChanged.push_back(Bind("Value"));
    }
    Slider* slider = nullptr;
};

TEST_F(Sliders, DraggingSetsTheValueAndTheBindingGetsIt) {
    Press(300, 120);  // half way
    EXPECT_EQ(16.0f, slider->value());
    EXPECT_EQ(std::vector<float>{16}, receiver->values);
    EXPECT_FLOAT_EQ(0.5f, slider->fillRect->anchorMax.x) << "the fill shows the value";
    // One unit further gives 16.075, which rounds to 16 again, so no call is made.
    MoveTo(301, 130);
    EXPECT_EQ(std::vector<float>{16}, receiver->values) << "a whole-number slider that did not change stays quiet";
    MoveTo(900, 120);
    Release(900, 120);
    EXPECT_EQ(31.0f, slider->value()) << "clamped to the end";
    EXPECT_EQ((std::vector<float>{16, 31}), receiver->values);
    EXPECT_FLOAT_EQ(1.0f, slider->fillRect->anchorMax.x);
}

TEST_F(Sliders, SetValueClampsRoundsAndNotifiesOnChange) {
    // 7.4 rounds to 7 and notifies; 7.2 rounds to the same 7 and does not; -5 is clamped to 1 and
    // notifies.
    slider->SetValue(7.4f);
    slider->SetValue(7.2f);
    slider->SetValue(-5);
    EXPECT_EQ(1.0f, slider->value());
    EXPECT_EQ((std::vector<float>{7, 1}), receiver->values);
    slider->SetValueWithoutNotify(20);
    EXPECT_EQ((std::vector<float>{7, 1}), receiver->values);
    // A fixed argument replaces the value.
    slider->onValueChanged = {Bind("Value", 0.25f)};
    // The value goes from 20 to 3, which triggers the call, but the receiver gets 0.25.
    slider->SetValue(3);
    EXPECT_EQ((std::vector<float>{7, 1, 0.25f}), receiver->values);
}

TEST_F(Sliders, ANonInteractableSliderIgnoresThePointer) {
    slider->interactable = false;
    // This position would give about 30, so a value still at 1 shows that the press was ignored.
    Press(480, 120);
    Release(480, 120);
    EXPECT_EQ(1.0f, slider->value());
    EXPECT_TRUE(receiver->values.empty());
}

}  // namespace
}  // namespace platform
