/*
 * Converts permission statuses to text and back through one shared table, so both directions agree
 * on every name.
 */
#include "platform/notification_permission_service.h"

namespace gf {

namespace {

// A new status needs a row here: without one it is written as "not_requested" and reads back as
// NotRequested.
constexpr struct {
    NotificationPermissionStatus status;
    const char* name;
} kNames[] = {
    {NotificationPermissionStatus::NotRequested, "not_requested"},
    {NotificationPermissionStatus::Allowed, "allowed"},
    {NotificationPermissionStatus::Denied, "denied"},
    {NotificationPermissionStatus::DeniedDontAskAgain, "denied_dont_ask_again"},
    {NotificationPermissionStatus::NotificationsBlockedForApp, "blocked"},
    {NotificationPermissionStatus::RequestPending, "pending"},
};

}  // namespace

std::string ToString(NotificationPermissionStatus status) {
    for (const auto& entry : kNames)
        if (entry.status == status) return entry.name;
    return "not_requested";
}

std::optional<NotificationPermissionStatus> NotificationPermissionStatusFromString(std::string_view text) {
    // Whole strings are compared, case included: "denied" never matches "denied_dont_ask_again",
    // and "Denied" or empty text gives nullopt.
    for (const auto& entry : kNames)
        if (text == entry.name) return entry.status;
    return std::nullopt;
}

}  // namespace gf
