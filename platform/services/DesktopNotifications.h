#pragma once
#include "platform/services/Notifications.h"

namespace platform {

// A desktop has no phone notification area: every call does nothing and nothing is scheduled.
class DesktopNotifications : public NotificationService {
public:
    void CancelAllDisplayedNotifications() override {}
    void RegisterNotificationChannel(const NotificationChannel&) override {}
    int SendNotification(const Notification&, std::string_view) override { return 0; }
    NotificationStatus CheckScheduledNotificationStatus(int) override { return NotificationStatus::Unavailable; }
    void CancelAllScheduledNotifications() override {}
    bool HasUserAuthorizedPermission(std::string_view) override { return false; }
    void RequestUserPermission(std::string_view) override {}
    std::chrono::system_clock::time_point Now() override { return std::chrono::system_clock::now(); }
};

}  // namespace platform
