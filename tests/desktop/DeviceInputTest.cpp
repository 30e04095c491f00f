/*
 * Feeds raw mouse, touch and key events to DeviceInput and reads the outcome through Input, as a
 * game would. Input::BeginFrame makes the events sent before it visible as that frame's state, so
 * each step of a test is a batch of events, a BeginFrame and its checks. Input's state is static,
 * so the fixture resets it before and after each test.
 */
#include <gtest/gtest.h>

#include "platform/backend/desktop/DeviceInput.h"
#include "platform/input/Input.h"

namespace platform {
namespace {

using Button = DeviceInput::MouseButtonId;

class DeviceInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        Input::Reset();
        // A 1280 x 720 window on a high-DPI screen: the logical screen is 1920 x 1080.
        device_.SetMapping(ScreenMapping::For(1280, 720, 2560, 1440));
    }
    void TearDown() override { Input::Reset(); }
    DeviceInput device_;
};

TEST_F(DeviceInputTest, MouseButtonsAndPositionInLogicalPixels) {
    device_.MouseButton(Button::Right, true, 640, 180, false);
    device_.MouseButton(Button::Middle, true, 640, 180, false);
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetMouseButtonDown(1)) << "right is button 1";
    EXPECT_TRUE(Input::GetMouseButtonDown(2)) << "middle is button 2";
    EXPECT_FALSE(Input::GetMouseButton(0));
    // Window points grow by 1920 / 1280 = 1.5, and y is flipped to count from the bottom: x = 640
    // * 1.5 = 960, y = 1080 - 180 * 1.5 = 810.
    EXPECT_FLOAT_EQ(Input::mousePosition().x, 960.0f);
    EXPECT_FLOAT_EQ(Input::mousePosition().y, 810.0f);

    device_.MouseMove(0, 720, false);
    device_.MouseButton(Button::Other, true, 0, 720, false);  // side buttons mean nothing to the game
    Input::BeginFrame();
    EXPECT_FLOAT_EQ(Input::mousePosition().x, 0.0f);
    EXPECT_FLOAT_EQ(Input::mousePosition().y, 0.0f);
    // No release was sent, so the right button is still held in the second frame.
    EXPECT_TRUE(Input::GetMouseButton(1));
}

TEST_F(DeviceInputTest, TouchesAreNotAlsoClicks) {
    // The id does not fit in 32 bits. Finger positions are fractions of the window: 0.25 * 1920 =
    // 480 and (1 - 0.5) * 1080 = 540.
    device_.FingerDown(0x100000007LL, 0.25f, 0.5f);
    // The device's mouse copy of the same touch.
    device_.MouseMove(320, 360, true);
    // The last argument marks an event that was made from a touch.
    device_.MouseButton(Button::Left, true, 320, 360, true);
    Input::BeginFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Began);
    EXPECT_FLOAT_EQ(t.position.x, 480.0f);
    EXPECT_FLOAT_EQ(t.position.y, 540.0f);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_FLOAT_EQ(Input::mousePosition().x, 0.0f) << "the copy does not move the mouse either";

    device_.FingerMove(0x100000007LL, 0.5f, 0.25f);
    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_FLOAT_EQ(Input::GetTouch(0).position.y, 810.0f);
    device_.FingerUp(0x100000007LL, 0.5f, 0.25f);
    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(DeviceInputTest, KeysRepeatsFullscreenAndFocusLoss) {
    EXPECT_EQ(device_.Key("1", true, false), WindowRequest::None);
    device_.Key("Space", true, false);
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetKeyDown("1"));
    // Sent as "Space", read as "space": key names reach Input in lower case.
    EXPECT_TRUE(Input::GetKeyDown("space"));

    device_.Key("1", true, true);  // held down: the device repeats it
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetKeyDown("1"));
    EXPECT_TRUE(Input::GetKey("1"));

    EXPECT_EQ(device_.Key("F11", true, false), WindowRequest::ToggleFullscreen);
    // A repeat asks for nothing, or holding the key would flip the window back and forth.
    EXPECT_EQ(device_.Key("F11", true, true), WindowRequest::None);
    device_.MouseButton(Button::Left, true, 10, 10, false);
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetKey("f11")) << "the fullscreen key is the window's, not the game's";

    // Lets go of whatever is still down, here two keys and a button, without an up event from the
    // device.
    device_.ReleaseAll();
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetKeyUp("1"));
    EXPECT_TRUE(Input::GetKeyUp("space"));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

}  // namespace
}  // namespace platform
