/*
 * Drives the static Notifications and Application fronts in their desktop state, with a recording
 * fake that claims to be Android, and with overrides that are later reset. Both fronts keep state
 * for the whole process, so whatever a test installs or overrides has to be undone before the next
 * one. The last suite needs none of that: it passes the environment values for the data folder as
 * plain arguments.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/services/Application.h"
#include "platform/services/Notifications.h"
#include "platform/services/RecordingNotifications.h"

namespace platform {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;

class NotificationsTest : public ::testing::Test {
protected:
    // Both calls are needed, because installing the fake also changes the platform that
    // Application reports. With that left over, the desktop test would fail at its first check.
    void TearDown() override {
        Notifications::Install(nullptr);
        Application::Reset();
    }
};

TEST_F(NotificationsTest, DesktopServiceDoesNothingAndSchedulesNothing) {
    EXPECT_NE(Application::platform(), RuntimePlatform::Android);
    Notifications::CancelAllDisplayedNotifications();
    Notifications::RegisterNotificationChannel({"channel_id", "Notification Channel", 3, "Reminder notifications"});
    int id = Notifications::SendNotification({"t", "x", "icon_0", "icon_1", Notifications::Now() + 6h}, "channel_id");
    // SendNotification returns an id even here, but its status is Unavailable. The recording fake
    // answers Unknown for an id it no longer holds, so the two cases can be told apart.
    EXPECT_EQ(Notifications::CheckScheduledNotificationStatus(id), NotificationStatus::Unavailable);
    EXPECT_FALSE(Notifications::HasUserAuthorizedPermission("android.permission.POST_NOTIFICATIONS"));
    Notifications::RequestUserPermission("android.permission.POST_NOTIFICATIONS");
    Notifications::CancelAllScheduledNotifications();
}

TEST_F(NotificationsTest, RecordingFakeClaimsAndroidAndRecordsEveryCallWithItsArguments) {
    // The reference stays in use until the end of the test, so nothing else may be installed
    // before TearDown.
    RecordingNotifications& phone = RecordingNotifications::InstallOnAndroid();
    EXPECT_EQ(Application::platform(), RuntimePlatform::Android);
    const NotificationChannel channel{"channel_id", "Notification Channel", 3, "Reminder notifications"};
    // Read once and used for both fire times, so the later check for a difference of exactly 24h
    // can't be upset by the clock moving on.
    const auto now = Notifications::Now();
    const Notification first{"The battle of...", "come dominate your enemies", "icon_0", "icon_1", now + 6h};
    const Notification second{"The battle of...", "Come dominate your enemies!", "icon_0", "icon_1", now + 24h};
    const std::string permission = "android.permission.POST_NOTIFICATIONS";

    Notifications::CancelAllDisplayedNotifications();
    Notifications::RegisterNotificationChannel(channel);
    // Asked before the request, so the answer is false although the request then grants the
    // permission. The results are kept in variables because a repeated query would add another
    // entry to the recorded calls.
    bool granted = Notifications::HasUserAuthorizedPermission(permission);
    Notifications::RequestUserPermission(permission);
    int a = Notifications::SendNotification(first, "channel_id");
    int b = Notifications::SendNotification(second, "channel_id");
    // Must come between sending and cancelling: a is read while still scheduled, b only after the
    // cancel.
    NotificationStatus before = Notifications::CheckScheduledNotificationStatus(a);
    Notifications::CancelAllScheduledNotifications();
    NotificationStatus after = Notifications::CheckScheduledNotificationStatus(b);

    EXPECT_FALSE(granted);
    EXPECT_TRUE(phone.permissionGranted) << "the user allowed it when asked";
    EXPECT_NE(a, b);
    EXPECT_EQ(before, NotificationStatus::Scheduled);
    EXPECT_EQ(after, NotificationStatus::Unknown) << "a cancelled reminder is no longer scheduled";
    EXPECT_THAT(
        phone.MethodNames(),
        ElementsAre("CancelAllDisplayedNotifications", "RegisterNotificationChannel", "HasUserAuthorizedPermission",
                    "RequestUserPermission", "SendNotification", "SendNotification", "CheckScheduledNotificationStatus",
                    "CancelAllScheduledNotifications", "CheckScheduledNotificationStatus"));
    // The indexes follow the list of method names above: 1 is the channel, 2 and 3 the permission
    // calls, 4 and 5 the two sends, 6 and 8 the status queries. An extra call anywhere earlier
    // would shift them.
    const auto& calls = phone.calls;
    EXPECT_EQ(calls[1].channel, channel);
    EXPECT_EQ(calls[2].permission, permission);
    EXPECT_EQ(calls[3].permission, permission);
    EXPECT_EQ(calls[4].notification, first);
    EXPECT_EQ(calls[4].channelId, "channel_id");
    EXPECT_EQ(calls[4].id, a);
    EXPECT_EQ(calls[5].notification.fireTime - now, 24h);
    EXPECT_EQ(calls[6].id, a);
    EXPECT_EQ(calls[8].id, b);
}

TEST_F(NotificationsTest, RecordingFakeTracksDeliveredAndCancelledNotifications) {
    RecordingNotifications& phone = RecordingNotifications::InstallOnAndroid();
    // Makes the fake answer the request with a refusal; in the test above, where this is left
    // alone, the request is granted.
    phone.grantOnRequest = false;
    Notifications::RequestUserPermission("p");
    EXPECT_FALSE(Notifications::HasUserAuthorizedPermission("p")) << "the user declined";

    // The refusal doesn't stop the fake from accepting notifications, so the rest of the test can
    // follow their status.
    int shown = Notifications::SendNotification({}, "c");
    int pending = Notifications::SendNotification({}, "c");
    phone.Deliver(shown);
    // Removes only what is still waiting. The delivered notification counts as displayed and needs
    // the other cancel call below.
    Notifications::CancelAllScheduledNotifications();
    EXPECT_EQ(phone.StatusOf(shown), NotificationStatus::Delivered);
    EXPECT_EQ(phone.StatusOf(pending), NotificationStatus::Unknown);
    Notifications::CancelAllDisplayedNotifications();
    EXPECT_EQ(phone.StatusOf(shown), NotificationStatus::Unknown);
    // An id that neither send returned gets the same answer as a cancelled one.
    EXPECT_EQ(phone.StatusOf(99), NotificationStatus::Unknown);
}

// Has no fixture to clean up after it, so the Reset near its end also restores the state for later
// tests.
TEST(Application, OverridesAndFlagsResetToTheBuild) {
    EXPECT_EQ(Application::platform(), Application::buildPlatform());
#if defined(__linux__) && !defined(__ANDROID__)
    // Android toolchains define __linux__ too, which is why the condition around this check also
    // excludes __ANDROID__.
    EXPECT_EQ(Application::buildPlatform(), RuntimePlatform::LinuxPlayer);
#endif
    Application::SetPlatform(RuntimePlatform::IPhonePlayer);
    Application::SetDevelopmentBuild(true);
    Application::SetPersistentDataPath("/tmp/somewhere");
    // Only raises a flag that can be queried; the process keeps running and Reset lowers it again.
    Application::Quit();
    EXPECT_EQ(Application::platform(), RuntimePlatform::IPhonePlayer);
    EXPECT_STREQ(RuntimePlatformName(Application::platform()), "IPhonePlayer");
    EXPECT_TRUE(Application::isDevelopmentBuild());
    EXPECT_TRUE(Application::quitRequested());
    EXPECT_EQ(Application::persistentDataPath(), "/tmp/somewhere");
    Application::Reset();
    EXPECT_EQ(Application::platform(), Application::buildPlatform());
    EXPECT_FALSE(Application::isDevelopmentBuild());
    EXPECT_FALSE(Application::quitRequested());
    EXPECT_NE(Application::persistentDataPath(), "/tmp/somewhere");
}

// A null pointer stands for a variable that isn't set, which is a different case from an empty
// string.
struct DataPathCase {
    const char* xdg;
    const char* home;
    std::string expected;
};

class DefaultDataPath : public ::testing::TestWithParam<DataPathCase> {};

TEST_P(DefaultDataPath, FollowsTheXdgRules) {
    EXPECT_EQ(Application::DefaultPersistentDataPath(GetParam().xdg, GetParam().home), GetParam().expected);
}

// Only an absolute first path is used, with the program's folder added. Unset, empty and relative
// values fall back to .local/share under the home folder, and with neither value the result is a
// hidden folder relative to the working directory.
INSTANTIATE_TEST_SUITE_P(Environments, DefaultDataPath,
                         ::testing::Values(DataPathCase{"/data/me", "/home/me", "/data/me/roadhold"},
                                           DataPathCase{nullptr, "/home/me", "/home/me/.local/share/roadhold"},
                                           DataPathCase{"", "/home/me", "/home/me/.local/share/roadhold"},
                                           DataPathCase{"relative/dir", "/home/me", "/home/me/.local/share/roadhold"},
                                           DataPathCase{nullptr, nullptr, ".roadhold"}));

}  // namespace
}  // namespace platform
