#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "engine/core/ref.h"
#include "platform/notification_permission_service.h"

namespace gf {

class Object;

// The notification permission on this machine, kept in <data-dir>/notification_permission.json
// ({"status": "denied"}). A request draws the system's prompt above the game, as a phone does, and
// follows a phone's rules: a second denial means "denied, don't ask again"; once allowed, denied
// for good or blocked, a request answers at once without a prompt.
class LocalNotificationPermissionService final : public INotificationPermissionService {
public:
    static constexpr const char* kQuestion = "Allow Glyphfield to send you notifications?";
    // The file holds one short member; anything larger is not an answer.
    static constexpr std::size_t kMaxFileBytes = 4 * 1024;

    LocalNotificationPermissionService(Engine& engine, std::filesystem::path file);

    // The status a stored file holds; nullopt when it holds no known one.
    static std::optional<NotificationPermissionStatus> ParseFile(std::string_view text);

    NotificationPermissionStatus PermissionStatus() const override { return _status; }
    std::shared_ptr<const NotificationPermissionRequest> RequestPermission() override;
    // Replaces the stored status (the command line's --notification-permission).
    void SetStatus(NotificationPermissionStatus status);

    // The prompt while it is shown, and the player's two answers.
    Object* Prompt() const;
    void Answer(bool allow);

private:
    void ShowPrompt();
    void Save() const;

    Engine& _engine;
    std::filesystem::path _file;
    NotificationPermissionStatus _status = NotificationPermissionStatus::NotRequested;
    std::shared_ptr<NotificationPermissionRequest> _request;
    Ref<Object> _prompt;
};

}  // namespace gf
