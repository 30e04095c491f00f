/*
 * Stands in for a phone's notification service by logging calls and tracking a status per id. Each
 * service method first goes through Record, which appends an entry to calls, and then fills in
 * that entry or changes status_. Statuses start as Scheduled, become Delivered through Deliver,
 * and disappear on the matching cancel. Deliver, StatusOf and MethodNames leave no entry in the
 * log.
 */
#include "platform/services/RecordingNotifications.h"

#include "platform/services/Application.h"

namespace platform {

RecordingNotifications& RecordingNotifications::InstallOnAndroid() {
    auto fake = std::make_unique<RecordingNotifications>();
    // Taken before the move, and still good after it: ownership changes hands but the object stays
    // at the same address.
    RecordingNotifications& ref = *fake;
    Notifications::Install(std::move(fake));
    Application::SetPlatform(RuntimePlatform::Android);
    return ref;
}

// The reference points into the calls vector, so it holds only until the next Record, which may
// reallocate the storage. Fill the entry in straight away.
RecordingNotifications::Call& RecordingNotifications::Record(std::string method) {
    calls.push_back({});
    calls.back().method = std::move(method);
    return calls.back();
}

void RecordingNotifications::CancelAllDisplayedNotifications() {
    Record("CancelAllDisplayedNotifications");
    // Scheduled entries stay. A dropped id reads as Unknown from then on.
    std::erase_if(status_, [](const auto& e) { return e.second == NotificationStatus::Delivered; });
}

void RecordingNotifications::RegisterNotificationChannel(const NotificationChannel& channel) {
    Record("RegisterNotificationChannel").channel = channel;
}

int RecordingNotifications::SendNotification(const Notification& n, std::string_view channelId) {
    Call& call = Record("SendNotification");
    call.notification = n;
    call.channelId = std::string(channelId);
    // Ids count up from 1 and are not reused after a cancel, so an old id cannot match a newer
    // notification.
    call.id = nextId_++;
    status_[call.id] = NotificationStatus::Scheduled;
    return call.id;
}

NotificationStatus RecordingNotifications::CheckScheduledNotificationStatus(int id) {
    Record("CheckScheduledNotificationStatus").id = id;
    return StatusOf(id);
}

void RecordingNotifications::CancelAllScheduledNotifications() {
    Record("CancelAllScheduledNotifications");
    std::erase_if(status_, [](const auto& e) { return e.second == NotificationStatus::Scheduled; });
}

bool RecordingNotifications::HasUserAuthorizedPermission(std::string_view permission) {
    Record("HasUserAuthorizedPermission").permission = std::string(permission);
    return permissionGranted;
}

void RecordingNotifications::RequestUserPermission(std::string_view permission) {
    Record("RequestUserPermission").permission = std::string(permission);
    if (grantOnRequest) permissionGranted = true;
}

std::vector<std::string> RecordingNotifications::MethodNames() const {
    std::vector<std::string> names;
    for (const Call& c : calls) names.push_back(c.method);
    return names;
}

void RecordingNotifications::Deliver(int id) {
    auto it = status_.find(id);
    // An id that was cancelled or never sent is ignored rather than added.
    if (it != status_.end()) it->second = NotificationStatus::Delivered;
}

NotificationStatus RecordingNotifications::StatusOf(int id) const {
    auto it = status_.find(id);
    // A cancelled or never-scheduled id is one the phone no longer knows.
    return it == status_.end() ? NotificationStatus::Unknown : it->second;
}

}  // namespace platform
