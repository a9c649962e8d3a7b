#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/engine.h"

namespace gf {

// Whether the game may post notifications, as a phone's local-notification service reports it.
enum class NotificationPermissionStatus {
    NotRequested,
    Allowed,
    Denied,
    DeniedDontAskAgain,
    NotificationsBlockedForApp,
    RequestPending
};

// "not_requested", "allowed", "denied", "denied_dont_ask_again", "blocked", "pending".
std::string ToString(NotificationPermissionStatus status);
std::optional<NotificationPermissionStatus> NotificationPermissionStatusFromString(std::string_view text);

// One permission request: the system shows its prompt; the status stays RequestPending until the
// player has answered. Updated on the main thread.
struct NotificationPermissionRequest {
    NotificationPermissionStatus status = NotificationPermissionStatus::RequestPending;
};

class INotificationPermissionService : public EngineSystem {
public:
    virtual NotificationPermissionStatus PermissionStatus() const = 0;
    virtual std::shared_ptr<const NotificationPermissionRequest> RequestPermission() = 0;
};

}  // namespace gf
