#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/ref.h"
#include "platform/app_update_service.h"

namespace gf {

class Object;

// What the local store reports, read from <data-dir>/update.json at every information request.
// Without the file there is no update; an unreadable file is logged and means no update.
struct LocalUpdateSettings {
    UpdateAvailability availability = UpdateAvailability::UpdateNotAvailable;
    std::optional<int> stalenessDays;
    int priority = 2;
    bool flexibleAllowed = true;
    bool immediateAllowed = true;
    double downloadSeconds = 5;
    AppUpdateStatus finalStatus = AppUpdateStatus::Downloaded;  // Downloaded, Failed or Canceled
    int infoError = 0;                                          // an AppUpdateErrorCode; 0 answers

    // A member of the wrong kind or range is logged and keeps its default.
    static std::optional<LocalUpdateSettings> Parse(std::string_view text, std::string_view source);
    // A dozen settings; a larger file is logged and no update is offered.
    static constexpr std::size_t kMaxFileBytes = 16 * 1024;
    // Empty when there is no update to report (no file, or one that cannot be read).
    static std::optional<LocalUpdateSettings> Load(const std::filesystem::path& file);
};

// The app store's update service on this machine. A flexible update downloads over the set time
// while play goes on; completing it shows a short "installing" screen, sets update.json aside as
// update.installed.json (the installed game is the new version) and restarts the game in place.
// An immediate update is the store's full-screen page, which the player leaves only by updating
// (download, install, restart) or by quitting the game.
class LocalAppUpdateService final : public IAppUpdateService {
public:
    struct Settings {
        std::filesystem::path file;  // update.json; empty: never an update
        double installSeconds = 1.5;
    };

    LocalAppUpdateService(Engine& engine, Settings settings);
    ~LocalAppUpdateService() override;

    std::unique_ptr<IAppUpdateManager> CreateManager() override;
    // What "restart" means here: the program builds its scenes anew.
    void SetRestartAction(std::function<void()> restart) { _restart = std::move(restart); }

    void OnFrame(FramePhase phase, Engine& engine) override;

    // For automated play and tests: the store's page while an immediate update is offered.
    Object* StoreScreen() const;
    void PressUpdateOnStoreScreen();
    void PressQuitOnStoreScreen();

private:
    friend class LocalAppUpdateManager;
    struct Operation;

    std::shared_ptr<const AppUpdateRequest> RequestInfo();
    std::shared_ptr<const AppUpdateRequest> Start(const AppUpdateInfo& info, AppUpdateType type);
    std::shared_ptr<const AppUpdateRequest> Complete();
    void Advance(Operation& operation, double dt);
    void ShowStoreScreen(Operation& operation);
    void ShowInstalling();
    void RefreshScreen(const Operation& operation);
    void CloseScreen();
    // Sets the settings file aside, which marks the update installed; false (logged) when it cannot.
    bool Install();
    // Whether the settings file's folder takes the setting aside at all (not a read-only folder).
    bool CanMarkInstalled() const;

    Engine& _engine;
    Settings _settings;
    std::function<void()> _restart;
    std::vector<std::shared_ptr<Operation>> _operations;
    std::optional<LocalUpdateSettings> _downloadedFrom;  // a flexible download waiting to be installed
    Ref<Object> _screen;
    bool _restartDue = false;
    bool _unwritableNoted = false;
};

}  // namespace gf
