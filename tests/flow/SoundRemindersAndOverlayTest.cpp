// The sound switches and their stored keys, the phone reminders, the frame-time readout and the
// development panel.
#include <gmock/gmock.h>

#include "FlowFixture.h"
#include "game/flow/AudioManager.h"
#include "game/flow/MobileUtileScript.h"
#include "game/flow/TestCanvas.h"
#include "game/flow/notifManager.h"
#include "platform/audio/AudioMixer.h"
#include "platform/scene/Engine.h"
#include "platform/services/Application.h"
#include "platform/services/RecordingNotifications.h"
#include "platform/ui/Image.h"
#include "platform/ui/Overlay.h"

namespace game {
namespace {

using namespace platform;
using namespace std::chrono_literals;

// The mixer is reached through a static Main(), so a level changed by one test would still be set
// for the next; SetUp therefore configures the default groups again. The tests take 0 dB as full
// volume and -60 dB as silence.
class SoundSwitchTest : public FlowFixture {
protected:
    void SetUp() override {
        FlowFixture::SetUp();
        AudioMixer::Main()->Configure(AudioMixer::DefaultGroups());
    }
    // The switches as the menu has them: both pictures showing "on".
    AudioManager* MakeSwitches() {
        auto* audio = Spawn<AudioManager>("AudioManager");
        audio->_audioMixer = AudioMixer::Main();
        audio->musicOnIcon = Make("MusicOn");
        audio->musicOffIcon = Hidden("MusicOff");
        audio->SFXOnIcon = Make("SfxOn");
        audio->SFXOffIcon = Hidden("SfxOff");
        return audio;
    }
    static float Decibels(const char* parameter) {
        // Starts at a level no test here expects, so a parameter that GetFloat leaves unfilled
        // cannot pass for 0 or -60.
        float db = 99;
        EXPECT_TRUE(AudioMixer::Main()->GetFloat(parameter, db));
        return db;
    }
};

TEST_F(SoundSwitchTest, FirstRunStoresBothSwitchesOnAndChangesNothing) {
    AudioManager* audio = MakeSwitches();
    Tick();
    EXPECT_EQ(store_->saved().at("MusicState"), 1);
    EXPECT_EQ(store_->saved().at("SFXState"), 1);
    EXPECT_TRUE(audio->musicOnIcon->activeSelf());
    EXPECT_FALSE(audio->musicOffIcon->activeSelf());
    EXPECT_EQ(Decibels("Music"), 0.0f);
    EXPECT_EQ(Decibels("SFX"), 0.0f);
}

TEST_F(SoundSwitchTest, AStoredZeroSilencesItsGroupFromTheFirstFrame) {
    // The store has to be in place before the first frame reads it. The two keys hold different
    // values, so a key applied to the wrong group would show.
    InstallStore({{"MusicState", 0}, {"SFXState", 1}});
    AudioManager* audio = MakeSwitches();
    Tick();
    EXPECT_FALSE(audio->musicOnIcon->activeSelf());
    EXPECT_TRUE(audio->musicOffIcon->activeSelf());
    EXPECT_EQ(Decibels("Music"), -60.0f);
    EXPECT_EQ(Decibels("SFX"), 0.0f) << "a stored 1 leaves the sound as it is";
    EXPECT_TRUE(audio->SFXOnIcon->activeSelf());
}

TEST_F(SoundSwitchTest, SwitchingOffAndOnAgainSavesEachTimeAndEndsAtFullVolume) {
    AudioManager* audio = MakeSwitches();
    Tick();
    // Counted after the first frame, so saves made while starting up are left out. The two
    // SFXState calls below must add one each, hence saves + 2. No Tick follows them: key, level
    // and pictures change within the call.
    int saves = store_->saveCount();
    audio->SFXState(false);
    EXPECT_EQ(store_->saved().at("SFXState"), 0);
    EXPECT_EQ(Decibels("SFX"), -60.0f);
    EXPECT_TRUE(audio->SFXOffIcon->activeSelf());
    audio->SFXState(true);
    EXPECT_EQ(store_->saved().at("SFXState"), 1);
    EXPECT_EQ(Decibels("SFX"), 0.0f);
    EXPECT_TRUE(audio->SFXOnIcon->activeSelf());
    EXPECT_FALSE(audio->SFXOffIcon->activeSelf());
    EXPECT_EQ(store_->saveCount(), saves + 2);
}

// The installed recorder and the chosen platform are static state that outlives a test, so
// TearDown removes both; otherwise the next test would run as if on this one's device.
class RemindersTest : public FlowFixture {
protected:
    void TearDown() override {
        FlowFixture::TearDown();
        Notifications::Install(nullptr);
        Application::Reset();
    }
};

TEST_F(RemindersTest, APhoneGetsTheChannelThePermissionRequestAndBothRemindersReplaced) {
    RecordingNotifications& phone = RecordingNotifications::InstallOnAndroid();
    Spawn<notifManager>("Reminders");
    Tick();
    // The order is matched exactly, and the index checks below lean on it: call 1 registers the
    // channel, 3 asks for permission, 4 and 5 send the two reminders, 7 cancels what is scheduled
    // and 8 sends again.
    EXPECT_THAT(phone.MethodNames(),
                ::testing::ElementsAre(
                    "CancelAllDisplayedNotifications", "RegisterNotificationChannel", "HasUserAuthorizedPermission",
                    "RequestUserPermission", "SendNotification", "SendNotification", "CheckScheduledNotificationStatus",
                    "CancelAllScheduledNotifications", "SendNotification", "CheckScheduledNotificationStatus"));
    const auto& calls = phone.calls;
    EXPECT_EQ(calls[1].channel,
              (NotificationChannel{"channel_id", "Notification Channel", 3, "Reminder notifications"}));
    EXPECT_EQ(calls[3].permission, "android.permission.POST_NOTIFICATIONS");
    EXPECT_EQ(calls[4].notification.title, "The battle of...");
    EXPECT_EQ(calls[4].notification.text, "come dominate your enemies");
    EXPECT_EQ(calls[4].notification.fireTime, phone.now + 6h);
    EXPECT_EQ(calls[5].notification.text, "Come dominate your enemies!");
    EXPECT_EQ(calls[5].notification.fireTime, phone.now + 24h);
    EXPECT_EQ(calls[5].channelId, "channel_id");
    // The two reminder texts differ only in the capital and the exclamation mark, and that is how
    // this check tells which one was sent again.
    EXPECT_EQ(calls[8].notification.text, "come dominate your enemies")
        << "the cancel-all took the second one too; only the 6-hour reminder is sent again";
}

TEST_F(RemindersTest, NoNotificationCallOffThePhone) {
    // The reference is taken before the pointer is moved away. Install then owns the recorder,
    // whose address does not change, so desk stays valid until TearDown installs nullptr.
    auto recorder = std::make_unique<RecordingNotifications>();
    RecordingNotifications& desk = *recorder;
    Notifications::Install(std::move(recorder));
    Application::SetPlatform(RuntimePlatform::LinuxPlayer);
    Spawn<notifManager>("Reminders");
    Tick(3);
    EXPECT_TRUE(desk.calls.empty());
}

class DevToolsTest : public FlowFixture {
protected:
    void TearDown() override {
        FlowFixture::TearDown();
        Application::Reset();
        Overlay::Clear();
    }
};

TEST_F(DevToolsTest, TheReadoutSmoothsTheRealFrameTimeAndDrawsOnlyInDevelopmentMode) {
    EXPECT_EQ(MobileUtileScript::ReadoutText(1.0f / 60.0f), "16.7 ms (60 fps)");
    EXPECT_EQ(MobileUtileScript::ReadoutText(0.0f), "0.0 ms (0 fps)") << "no frame time yet: no endless rate";
    auto* readout = Spawn<MobileUtileScript>("FrameTime");
    // With the scale at 0 the scaled frame time is 0 too, so the readout can reach 1/60 only from
    // unscaled time. The value is smoothed, which is why it gets 200 frames to settle.
    Time::SetTimeScale(0);
    Tick(200);
    EXPECT_NEAR(readout->deltaTime, 1.0f / 60.0f, 1e-5f) << "paused time does not stop the measuring";
    EXPECT_TRUE(Overlay::texts().empty()) << "drawn only with --dev";
    Application::SetDevelopmentBuild(true);
    Tick();
    // An ASSERT, since the next line indexes the list and must not run when nothing was drawn.
    ASSERT_EQ(Overlay::texts().size(), 1u);
    const OverlayText& t = Overlay::texts()[0];
    EXPECT_EQ(t.text, "16.7 ms (60 fps)");
    EXPECT_EQ(t.fontSize, 21);
    // The rect's y counts up from the bottom of a 1080-high screen: it starts at 1059 and, 21
    // high, ends at the top edge.
    EXPECT_EQ(t.rect.y, 1080 - 21) << "top left, as tall as its font";
    EXPECT_EQ(t.rect.height, 21);
    EXPECT_EQ(t.color, (Color{0, 0, 0.5f, 1}));
}

TEST_F(DevToolsTest, TheReadoutShowsTheWallClockFrameTimeWhenAScriptStepsAFixedOne) {
    auto* readout = Spawn<MobileUtileScript>("FrameTime");
    Tick();
    // A slow renderer under a script: the game steps 1/60 s, each frame really takes 50 ms, and
    // longer than the clock's clamp must still read as it is.
    for (int i = 0; i < 200; ++i) Engine::Frame(1.0f / 60.0f, 0.05f);
    EXPECT_NEAR(readout->deltaTime, 0.05f, 1e-4f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 1.0f / 60.0f) << "the game's clock keeps the fixed step";
    // The readout starts this run near 0.05 and has further to climb than before, so the tolerance
    // is ten times wider.
    for (int i = 0; i < 200; ++i) Engine::Frame(1.0f / 60.0f, 0.5f);
    EXPECT_NEAR(readout->deltaTime, 0.5f, 1e-3f) << "a stall beyond the clock's clamp is shown as it is";
}

TEST_F(DevToolsTest, PanelButtonsSwitchTheirObjectAndColourOnlyInRange) {
    Application::SetDevelopmentBuild(true);
    auto* panel = Spawn<TestCanvas>("DevCanvas");
    GameObject* snow = Make("Snow");
    auto* button = Spawn<Image>("Button0", panel->gameObject());
    panel->objects = {Ref<GameObject>(snow)};
    panel->btnImages = {Ref<Image>(button)};
    Tick();
    // ObjectState toggles: the first call hides Snow and turns its button red, the second shows it
    // and turns the button white. One index serves both lists, and with a single entry 1 and -1
    // both fall outside.
    panel->ObjectState(0);
    EXPECT_FALSE(snow->activeSelf());
    EXPECT_EQ(button->color, (Color{1, 0, 0, 1}));
    panel->ObjectState(0);
    EXPECT_TRUE(snow->activeSelf());
    EXPECT_EQ(button->color, Color::white());
    panel->ObjectState(1);
    panel->ObjectState(-1);
    EXPECT_TRUE(snow->activeSelf()) << "a button past the list does nothing";
}

TEST_F(DevToolsTest, OutsideDevelopmentModeThePanelHidesItself) {
    // Development mode is not switched on here, so this relies on the TearDown above resetting the
    // flag that other tests set.
    auto* panel = Spawn<TestCanvas>("DevCanvas");
    Tick();
    EXPECT_FALSE(panel->gameObject()->activeSelf());
}

}  // namespace
}  // namespace game
