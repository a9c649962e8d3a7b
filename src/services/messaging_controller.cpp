/*
 * Handles two independent jobs: connecting to push messages and asking for the notification
 * permission. StartMessaging waits for configuration, then stores the two event connections and
 * raises the connected flag. The permission methods use a different service, work without that
 * connection and keep no state in members.
 */
#include "services/messaging_controller.h"

#include "config/remote_config.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/log/log.h"
#include "platform/notification_permission_service.h"
#include "platform/push_messaging_service.h"

namespace gf {

namespace {
MessagingController* gInstance = nullptr;
}

MessagingController::~MessagingController() {
    if (gInstance == this) gInstance = nullptr;
}

MessagingController* MessagingController::Instance() {
    return gInstance;
}

void MessagingController::Start() {
    // Registered in Start, so Instance() does not return this object before then.
    gInstance = this;
    StartRoutine(StartMessaging());
}

void MessagingController::OnDestroy() {
    if (gInstance == this) gInstance = nullptr;
}

Routine MessagingController::StartMessaging() {
    co_await Until([] { return RemoteConfig::Instance().IsReady(); });
    auto* service = GetEngine().FindSystem<IPushMessagingService>();
    // The routine ends here without a retry, so IsConnected stays false.
    if (!service) {
        LogError("Push messaging: no messaging service; messages are not received");
        co_return;
    }
    _token = service->TokenReceived.Add(*this, [this](const std::string& token) { OnTokenReceived(token); });
    _message = service->MessageReceived.Add(*this, [this](const PushMessage& m) { OnMessageReceived(m); });
    // Set after both handlers are attached, so true means tokens and messages both arrive here.
    _connected = true;
}

void MessagingController::OnTokenReceived(const std::string&) {
    // The token addresses this installation; it stays out of the log.
    LogInfo("Received a push messaging registration token");
}

void MessagingController::OnMessageReceived(const PushMessage& message) {
    // Only the sender is logged, not the content of the message.
    LogInfo("Received a new message from: " + message.from);
}

bool MessagingController::ShouldPromptForPermission() const {
    auto* service = GetEngine().FindSystem<INotificationPermissionService>();
    // Without a permission service there is no prompt to show, so the answer is no.
    if (!service) return false;
    switch (service->PermissionStatus()) {
        case NotificationPermissionStatus::NotRequested:
        case NotificationPermissionStatus::Denied:
        case NotificationPermissionStatus::RequestPending:
            return true;
        case NotificationPermissionStatus::Allowed:
        case NotificationPermissionStatus::DeniedDontAskAgain:
        case NotificationPermissionStatus::NotificationsBlockedForApp:
            return false;
    }
    // Reached only by a value outside the statuses listed above, which counts as no prompt.
    return false;
}

void MessagingController::RequestPermission(std::function<void()> completed) {
    StartRoutine(RequestPermissionRoutine(std::move(completed)));
}

// Polls the request once per frame while it is pending. The callback is held by value in the
// coroutine frame, so it outlasts the caller; it may be empty.
Routine MessagingController::RequestPermissionRoutine(std::function<void()> completed) {
    auto* service = GetEngine().FindSystem<INotificationPermissionService>();
    std::shared_ptr<const NotificationPermissionRequest> request =
        service ? service->RequestPermission() : nullptr;
    while (request && request->status == NotificationPermissionStatus::RequestPending) co_await NextFrame();
    // Runs whatever the answer was, and without any wait when there is no service. It gets no
    // result, so a caller that needs the outcome has to query the status.
    if (completed) completed();
}

}  // namespace gf
