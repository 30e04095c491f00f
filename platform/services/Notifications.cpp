/*
 * Holds the one notification service behind the static calls, created on first use as the desktop
 * version; installing null restores that version, so service() has an object to return.
 */
#include "platform/services/Notifications.h"

#include "platform/services/DesktopNotifications.h"

namespace platform {
namespace {

std::unique_ptr<NotificationService>& TheService() {
    static std::unique_ptr<NotificationService> s = std::make_unique<DesktopNotifications>();
    return s;
}

}  // namespace

void Notifications::Install(std::unique_ptr<NotificationService> s) {
    TheService() = s ? std::move(s) : std::make_unique<DesktopNotifications>();
}

NotificationService& Notifications::service() { return *TheService(); }

}  // namespace platform
