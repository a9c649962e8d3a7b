#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/engine.h"

namespace gf {

enum class UpdateAvailability {
    Unknown,
    UpdateNotAvailable,
    UpdateAvailable,
    DeveloperTriggeredUpdateInProgress
};
enum class AppUpdateType { Flexible, Immediate };
enum class AppUpdateStatus {
    Unknown,
    Pending,
    Downloading,
    Downloaded,
    Installing,
    Installed,
    Failed,
    Canceled
};
enum class AppUpdateErrorCode {
    NoError,
    NoErrorPartiallyAllowed,
    ErrorUnknown,
    ErrorApiNotAvailable,
    ErrorInvalidRequest,
    ErrorUpdateUnavailable,
    ErrorUpdateNotAllowed,
    ErrorDownloadNotPresent,
    ErrorUpdateInProgress,
    ErrorInternalError,
    ErrorUserCanceled,
    ErrorUpdateFailed,
    ErrorPlayStoreNotFound,
    ErrorAppNotOwned,
};

// The names the store library gives them; log lines print these.
std::string ToString(UpdateAvailability availability);
std::string ToString(AppUpdateStatus status);
std::string ToString(AppUpdateErrorCode error);

// What the store knows about the newest release.
struct AppUpdateInfo {
    UpdateAvailability availability = UpdateAvailability::UpdateNotAvailable;
    std::optional<int> clientVersionStalenessDays;  // absent when the store does not say
    int updatePriority = 0;
    bool flexibleAllowed = false;
    bool immediateAllowed = false;
    bool IsUpdateTypeAllowed(AppUpdateType type) const {
        return type == AppUpdateType::Flexible ? flexibleAllowed : immediateAllowed;
    }
};

// A request in flight. The service fills it in on the main thread as it progresses; the caller
// polls it once a frame.
struct AppUpdateRequest {
    bool isDone = false;
    AppUpdateErrorCode error = AppUpdateErrorCode::NoError;
    AppUpdateInfo info;                                 // the answer of an information request
    AppUpdateStatus status = AppUpdateStatus::Unknown;  // the state of a started update
    float downloadProgress = 0;                         // 0 to 1
};

// One conversation with the store, as a manager of the store's update library holds it.
class IAppUpdateManager {
public:
    virtual ~IAppUpdateManager() = default;
    virtual std::shared_ptr<const AppUpdateRequest> GetAppUpdateInfo() = 0;
    virtual std::shared_ptr<const AppUpdateRequest> StartUpdate(const AppUpdateInfo& info,
                                                                AppUpdateType type) = 0;
    // Installs a downloaded flexible update; the game restarts when it succeeds.
    virtual std::shared_ptr<const AppUpdateRequest> CompleteUpdate() = 0;
};

// The app store's in-app update service. Results are delivered on the main thread.
class IAppUpdateService : public EngineSystem {
public:
    virtual std::unique_ptr<IAppUpdateManager> CreateManager() = 0;
};

}  // namespace gf
