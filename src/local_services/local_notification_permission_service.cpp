/*
 * Holds one permission status in memory, mirrors it to a small JSON file, and asks the player
 * through a prompt drawn in the engine's persistent scene. The constructor loads the status.
 * RequestPermission then either answers from it at once or opens the prompt and hands back a
 * shared request that stays pending. A button press reaches Answer, which updates the status,
 * saves it, completes that same request and removes the prompt. Callers therefore learn the
 * outcome by watching the request they hold.
 */
#include "local_services/local_notification_permission_service.h"

#include <nlohmann/json.hpp>

#include "engine/core/application_lifecycle.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/files/data_files.h"
#include "engine/log/log.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "local_services/system_overlay.h"
#include "ui/theme.h"

namespace gf {

namespace {

using Json = nlohmann::json;
namespace so = system_overlay;

}  // namespace

LocalNotificationPermissionService::LocalNotificationPermissionService(Engine& engine,
                                                                       std::filesystem::path file)
    : _engine(engine), _file(std::move(file)) {
    if (_file.empty()) return;
    FileRead read = ReadRegularFile(_file, kMaxFileBytes);
    if (read.status == FileRead::Status::Missing) return;
    if (!read.Ok()) {
        LogError("Notification permission: " + _file.string() + " cannot be read (it " + read.error +
                 "); the permission counts as not requested");
        return;
    }
    // On a failed parse the status keeps its default of not requested, and the file stays as it is
    // until the next Save.
    if (auto status = ParseFile(read.text))
        _status = *status;
    else
        LogError("Notification permission: " + _file.string() +
                 " holds no known status; the permission counts as not requested");
}

std::optional<NotificationPermissionStatus> LocalNotificationPermissionService::ParseFile(std::string_view text) {
    // With exceptions turned off, malformed text yields a discarded value. That is not an object,
    // so the lookup below gives end() and the result is nullopt.
    Json json = Json::parse(text, nullptr, false);
    auto it = json.is_object() ? json.find("status") : json.end();
    std::optional<NotificationPermissionStatus> status;
    if (it != json.end() && it->is_string())
        status = NotificationPermissionStatusFromString(it->get<std::string>());
    // A prompt left open when the game stopped was never answered.
    if (status == NotificationPermissionStatus::RequestPending)
        status = NotificationPermissionStatus::NotRequested;
    return status;
}

// Leaves an open prompt and its request alone; only Answer completes them.
void LocalNotificationPermissionService::SetStatus(NotificationPermissionStatus status) {
    _status = status;
    Save();
}

void LocalNotificationPermissionService::Save() const {
    // Without a path the status lives only in memory and is lost when the program ends.
    if (_file.empty()) return;
    // Written whole or not at all: a full disk keeps the answer given before.
    const std::string error = WriteFileAtomically(_file, Json{{"status", ToString(_status)}}.dump() + "\n");
    // A failed write is only logged: the new status still holds for this run, but the next start
    // reads whatever the file held before.
    if (!error.empty())
        LogError("Notification permission: cannot keep the answer in " + _file.string() + ": " + error);
}

std::shared_ptr<const NotificationPermissionRequest> LocalNotificationPermissionService::RequestPermission() {
    // Asking again while the prompt is open returns the same request, so two prompts never stack
    // up and one answer serves every caller.
    if (_request && _request->status == NotificationPermissionStatus::RequestPending) return _request;
    _request = std::make_shared<NotificationPermissionRequest>();
    switch (_status) {
        case NotificationPermissionStatus::Allowed:
        case NotificationPermissionStatus::DeniedDontAskAgain:
        case NotificationPermissionStatus::NotificationsBlockedForApp:
            _request->status = _status;  // the system asks no more
            return _request;
        // Not requested and denied once both go on to the prompt.
        default:
            break;
    }
    // The stored status keeps its earlier value while the prompt is open; Answer needs it to tell
    // a first refusal from a second.
    ShowPrompt();
    return _request;
}

Object* LocalNotificationPermissionService::Prompt() const {
    return _prompt.Get();
}

void LocalNotificationPermissionService::Answer(bool allow) {
    // Without a pending request there is nothing to answer, so a repeated press cannot turn one
    // refusal into two.
    if (!_request || _request->status != NotificationPermissionStatus::RequestPending) return;
    // From not requested, a refusal gives Denied. The next request prompts again, and a refusal
    // there gives DeniedDontAskAgain, after which requests return without a prompt.
    if (allow)
        _status = NotificationPermissionStatus::Allowed;
    else
        _status = _status == NotificationPermissionStatus::Denied
                      ? NotificationPermissionStatus::DeniedDontAskAgain
                      : NotificationPermissionStatus::Denied;
    LogInfo("Notification permission: " + ToString(_status));
    Save();
    // Set after the status, so a caller that sees the request answered gets the same result from
    // PermissionStatus.
    _request->status = _status;
    if (Object* prompt = _prompt.Get()) prompt->Destroy();
    _prompt = {};
}

void LocalNotificationPermissionService::ShowPrompt() {
    Object* root = so::BuildRoot(_engine.PersistentScene(), "NotificationPermissionPrompt", {0, 0, 0, 0.45f});
    _prompt = root;
    // A phone's system dialog: a plain card, the question, two stacked answers.
    Object* card = so::Place(*root, "Card", {0.5f, 0.5f}, {860, 640}, {0, 0});
    so::AddRounded(*card, {860, 640}, 56, {0.96f, 0.96f, 0.98f, 1});
    Object* icon = so::Place(*card, "Icon", {0.5f, 1}, {96, 96}, {0, -100});
    so::AddRounded(*icon, {96, 96}, 28, so::kSystemAccent);
    so::AddLabel(*icon, "Bell", kTheme.fonts.bold, 56, Color::White())->SetText("!");
    Object* question = so::Place(*card, "Question", {0.5f, 1}, {740, 170}, {0, -250});
    so::AddLabel(*question, "Text", kTheme.fonts.regular, 50, so::kInk)->SetText(kQuestion);
    Button* allow = so::AddButton(*card, "Allow", {740, 120}, {0, 210}, "Allow", so::kSystemAccent,
                                  Color::White(), {0.5f, 0});
    Button* deny = so::AddButton(*card, "DontAllow", {740, 120}, {0, 70}, "Don't allow",
                                 {0.10f, 0.45f, 0.91f, 0.10f}, so::kSystemAccent, {0.5f, 0});
    allow->onClick.Add(*root, [this] { Answer(true); }).Release();
    deny->onClick.Add(*root, [this] { Answer(false); }).Release();
    // Back on a phone dismisses a system prompt without an answer; the request stays open here so
    // the game waits, and the press goes no further than the prompt.
    ApplicationLifecycle::Of(_engine).AddBackHandler(*root, [] { return true; }).Release();
}

}  // namespace gf
