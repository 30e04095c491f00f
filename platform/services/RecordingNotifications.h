#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/services/Notifications.h"

namespace platform {

// A pretend Android phone for tests: records every notification and permission call with its
// arguments, in order, and keeps the status of what was scheduled. Now() is a clock, not a
// call, and is not recorded.
class RecordingNotifications : public NotificationService {
public:
    struct Call {
        std::string method;           // e.g. "SendNotification"
        NotificationChannel channel;  // RegisterNotificationChannel
        Notification notification;    // SendNotification
        std::string channelId;        // SendNotification
        int id = 0;                   // id returned by SendNotification / asked by CheckScheduledNotificationStatus
        std::string permission;       // HasUserAuthorizedPermission, RequestUserPermission
    };

    // Installs a fresh fake as the notification service and makes Application report Android.
    static RecordingNotifications& InstallOnAndroid();

    void CancelAllDisplayedNotifications() override;
    void RegisterNotificationChannel(const NotificationChannel& channel) override;
    int SendNotification(const Notification& n, std::string_view channelId) override;
    NotificationStatus CheckScheduledNotificationStatus(int id) override;
    void CancelAllScheduledNotifications() override;
    bool HasUserAuthorizedPermission(std::string_view permission) override;
    void RequestUserPermission(std::string_view permission) override;
    std::chrono::system_clock::time_point Now() override { return now; }

    std::vector<std::string> MethodNames() const;
    // The phone showing a scheduled notification: it is then reported Delivered.
    void Deliver(int id);
    NotificationStatus StatusOf(int id) const;

    std::vector<Call> calls;
    bool permissionGranted = false;
    bool grantOnRequest = true;  // the user taps "allow"
    std::chrono::system_clock::time_point now = std::chrono::sys_days{std::chrono::year{2025} / 6 / 1};

private:
    Call& Record(std::string method);

    std::map<int, NotificationStatus> status_;
    int nextId_ = 1;
};

}  // namespace platform
