/*
 * Posts timed reminders through the platform's notification service when the component starts, and
 * returns at once on anything but Android. Start clears what is on display, registers the channel
 * that the later sends name, asks for the permission if it is not held, and then sends. Both
 * reminders come from one helper that turns a delay into an absolute fire time.
 */
#include "game/flow/notifManager.h"

#include <chrono>

#include "platform/content/Reflection.h"
#include "platform/services/Application.h"
#include "platform/services/Notifications.h"

namespace game {

using namespace platform;

namespace {

constexpr const char* kChannelId = "channel_id";
constexpr const char* kPermission = "android.permission.POST_NOTIFICATIONS";

Notification Reminder(const char* text, std::chrono::hours after) {
    Notification n;
    n.title = "The battle of...";
    n.text = text;
    // The delay counts from this call: built at 10:00, the six-hour reminder is due at 16:00.
    n.fireTime = Notifications::Now() + after;
    return n;
}

Notification FirstReminder() { return Reminder("come dominate your enemies", std::chrono::hours(6)); }
Notification SecondReminder() { return Reminder("Come dominate your enemies!", std::chrono::hours(24)); }

}  // namespace

void notifManager::Start() {
    if (Application::platform() != RuntimePlatform::Android) return;
    Notifications::CancelAllDisplayedNotifications();
    NotificationChannel channel;
    channel.id = kChannelId;
    channel.name = "Notification Channel";
    channel.importance = 3;
    channel.description = "Reminder notifications";
    Notifications::RegisterNotificationChannel(channel);
    // No answer is read here, so the sends below go ahead whether or not the user agrees.
    if (!Notifications::HasUserAuthorizedPermission(kPermission)) Notifications::RequestUserPermission(kPermission);
    firstId_ = Notifications::SendNotification(FirstReminder(), kChannelId);
    secondId_ = Notifications::SendNotification(SecondReminder(), kChannelId);
    if (Notifications::CheckScheduledNotificationStatus(firstId_) == NotificationStatus::Scheduled) {
        Notifications::CancelAllScheduledNotifications();
        firstId_ = Notifications::SendNotification(FirstReminder(), kChannelId);
    }
    if (Notifications::CheckScheduledNotificationStatus(secondId_) == NotificationStatus::Scheduled) {
        Notifications::CancelAllScheduledNotifications();
        secondId_ = Notifications::SendNotification(SecondReminder(), kChannelId);
    }
}

void notifManager::Reflect(TypeBuilder<notifManager>&) {}

}  // namespace game
