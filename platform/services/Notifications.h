#pragma once
#include <chrono>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

struct NotificationChannel {
    std::string id;
    std::string name;
    int importance = 3;  // the phone's default importance
    std::string description;
    bool operator==(const NotificationChannel&) const = default;
};

struct Notification {
    std::string title;
    std::string text;
    std::string smallIcon;  // icon names as packaged with the app
    std::string largeIcon;
    std::chrono::system_clock::time_point fireTime;
    bool operator==(const Notification&) const = default;
};

enum class NotificationStatus { Unavailable, Unknown, Scheduled, Delivered };

// The phone's local notifications and the permission to post them.
class NotificationService {
public:
    virtual ~NotificationService() = default;
    virtual void CancelAllDisplayedNotifications() = 0;
    virtual void RegisterNotificationChannel(const NotificationChannel& channel) = 0;
    // Schedules `n` on the channel; returns its id.
    virtual int SendNotification(const Notification& n, std::string_view channelId) = 0;
    virtual NotificationStatus CheckScheduledNotificationStatus(int id) = 0;
    virtual void CancelAllScheduledNotifications() = 0;
    virtual bool HasUserAuthorizedPermission(std::string_view permission) = 0;
    virtual void RequestUserPermission(std::string_view permission) = 0;
    // The device's wall clock, which fire times are measured against.
    virtual std::chrono::system_clock::time_point Now() = 0;
};

// The game's notification calls, forwarded to the installed service (the desktop one by default).
class Notifications {
public:
    static void CancelAllDisplayedNotifications() { service().CancelAllDisplayedNotifications(); }
    static void RegisterNotificationChannel(const NotificationChannel& c) { service().RegisterNotificationChannel(c); }
    static int SendNotification(const Notification& n, std::string_view channelId) {
        return service().SendNotification(n, channelId);
    }
    static NotificationStatus CheckScheduledNotificationStatus(int id) {
        return service().CheckScheduledNotificationStatus(id);
    }
    static void CancelAllScheduledNotifications() { service().CancelAllScheduledNotifications(); }
    static bool HasUserAuthorizedPermission(std::string_view p) { return service().HasUserAuthorizedPermission(p); }
    static void RequestUserPermission(std::string_view p) { service().RequestUserPermission(p); }
    static std::chrono::system_clock::time_point Now() { return service().Now(); }

    static void Install(std::unique_ptr<NotificationService> s);
    static NotificationService& service();
};

}  // namespace platform
