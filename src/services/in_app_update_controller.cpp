#include "services/in_app_update_controller.h"

#include <cmath>
#include <functional>

#include "config/remote_config.h"
#include "engine/core/application_lifecycle.h"
#include "engine/core/engine.h"
#include "engine/core/routine.h"
#include "engine/log/format.h"
#include "engine/log/log.h"

namespace gf {

namespace {
InAppUpdateController* gInstance = nullptr;

// A null request counts as done, so no loop waits for an answer that cannot come.
bool Done(const std::shared_ptr<const AppUpdateRequest>& request) {
    return !request || request->isDone;
}

// The wait's predicate sees the request through a plain pointer (the routine's own shared pointer
// keeps it alive): g++ 12 destroys a lambda temporary that owns a shared pointer twice when it sits
// in a co_await expression.
std::function<bool()> Finished(const std::shared_ptr<const AppUpdateRequest>& request) {
    const AppUpdateRequest* r = request.get();
    return [r] { return !r || r->isDone; };
}
}  // namespace

InAppUpdateController::~InAppUpdateController() {
    if (gInstance == this) gInstance = nullptr;
}

InAppUpdateController* InAppUpdateController::Instance() {
    return gInstance;
}

// 0.125 gives 12.5 and so 12, while 0.375 gives 37.5 and so 38.
int InAppUpdateController::ProgressPercent(float progress) {
    float product = progress * 100.0f;
    // nearbyint follows the default rounding mode: to nearest, ties to even.
    return static_cast<int>(std::nearbyint(product));
}

// Priorities up to 3 can only be flexible and those from 4 only immediate; neither falls back to
// the other when its kind is not allowed. With priority 2 and 5 days of staleness, a threshold of
// 3 gives Flexible and one of 7 gives Skip. A missing staleness meets only a threshold of 0 or
// less.
InAppUpdateController::Decision InAppUpdateController::Decide(const AppUpdateInfo& info,
                                                              int flexibleUpdateDays) {
    int staleness = info.clientVersionStalenessDays.value_or(0);
    if (info.updatePriority <= 3 && staleness >= flexibleUpdateDays && info.flexibleAllowed)
        return Decision::Flexible;
    if (info.updatePriority >= 4 && info.immediateAllowed) return Decision::Immediate;
    return Decision::Skip;
}

void InAppUpdateController::Awake() {
    gInstance = this;
    _pause =
        ApplicationLifecycle::Of(GetEngine()).Paused.Add(*this, [this](bool paused) { OnPause(paused); });
}

void InAppUpdateController::Start() {
    _routine = StartRoutine(MainCheck());
}

void InAppUpdateController::OnDestroy() {
    if (gInstance == this) gInstance = nullptr;
}

IAppUpdateService* InAppUpdateController::Service() const {
    return GetEngine().FindSystem<IAppUpdateService>();
}

// Stopping drops the coroutine's locals but not the members, and ResumeCheck decides from those
// what to pick up.
void InAppUpdateController::OnPause(bool paused) {
    if (paused) {
        StopRoutine(_routine);
        return;
    }
    _routine = StartRoutine(ResumeCheck());
}

Routine InAppUpdateController::MainCheck() {
    LogInfo("[In-App Update] GetAppUpdateInfo...");
    IAppUpdateService* service = Service();
    _manager = service ? service->CreateManager() : nullptr;
    std::shared_ptr<const AppUpdateRequest> request = _manager ? _manager->GetAppUpdateInfo() : nullptr;
    co_await Until(Finished(request));
    AppUpdateErrorCode error = request ? request->error : AppUpdateErrorCode::ErrorApiNotAvailable;
    if (error != AppUpdateErrorCode::NoError) {
        _checked = true;
        _isUpdateInProgress = false;
        _isUpdateReady = false;
        LogError(Format("{0} Get info error {1}", LogTag, ToString(error)));
        co_return;
    }
    co_await OfferUpdate(request->info);
}

Routine InAppUpdateController::OfferUpdate(AppUpdateInfo info) {
    if (info.availability == UpdateAvailability::UpdateAvailable) {
        LogInfo("[In-App Update] Update available");
        LogInfo("Waiting for remote config...");
        co_await Until([] { return RemoteConfig::Instance().IsReady(); });
        // From here on the check has decided: a pause no longer leaves the decision to the resume.
        _checked = true;
        int days = RemoteConfig::Instance().FlexibleUpdateDays();
        LogInfo(Format("{0} FlexibleupdateDays = {1}", LogTag, days));
        // No co_await inside a switch: g++ 12 mis-destroys such coroutine frames.
        Decision decision = Decide(info, days);
        if (decision == Decision::Flexible) {
            LogInfo("[In-App Update] Flexible");
            _isUpdateInProgress = true;
            _flexibleRequest = _manager->StartUpdate(info, AppUpdateType::Flexible);
            co_await FollowFlexibleUpdate();
        } else if (decision == Decision::Immediate) {
            LogInfo("[In-App Update] Immediate");
            co_await RunImmediateUpdate(info, "A{0} Start immediate update error {1}");
        } else {
            LogInfo("[In-App Update] Skipping");
        }
    } else if (info.availability == UpdateAvailability::DeveloperTriggeredUpdateInProgress) {
        _checked = true;
        co_await RunImmediateUpdate(info, "{0} Start immediate update error {1}");
    } else {
        _checked = true;
    }
}

// `info` is taken by value, so the coroutine frame holds its own copy across the wait. The format
// gets the log tag as {0} and the error as {1}.
Routine InAppUpdateController::RunImmediateUpdate(AppUpdateInfo info, const char* errorFormat) {
    std::shared_ptr<const AppUpdateRequest> request = _manager->StartUpdate(info, AppUpdateType::Immediate);
    co_await Until(Finished(request));
    LogError(Format(errorFormat, LogTag, ToString(request->error)));
}

// May be entered again after a pause: during the download it goes on reporting, after the download
// it goes straight to the wait for the button.
Routine InAppUpdateController::FollowFlexibleUpdate() {
    std::shared_ptr<const AppUpdateRequest> request = _flexibleRequest;
    while (!Done(request)) {
        // Raised on each frame of the download, also when the whole percent has not changed.
        UpdateProgress.Raise(ProgressPercent(request->downloadProgress));
        co_await NextFrame();
    }
    // Guards the end report: a second entry after the download must not raise UpdateEnded again.
    if (!_ended) {
        _ended = true;
        AppUpdateStatus status = request->status;
        LogInfo(Format("{0} StartUpdate operation finished with status {1}", LogTag, ToString(status)));
        // Set before the event, so listeners that ask IsUpdateReady get the final answer.
        // IsUpdateInProgress still says true during the event.
        _isUpdateReady = status == AppUpdateStatus::Downloaded;
        UpdateEnded.Raise(status);
        _isUpdateInProgress = false;
    }
    // A download that did not succeed ends here, as does an entry after the install was already
    // requested.
    if (!_isUpdateReady || _completeRequested) co_return;
    // The flag is not cleared, so a press made while no routine was running still counts.
    co_await Until([this] { return _userClickedUpdateButton; });
    // Set before the call, so a pause during the install does not lead to a second request on
    // resume.
    _completeRequested = true;
    std::shared_ptr<const AppUpdateRequest> complete = _manager->CompleteUpdate();
    co_await Until(Finished(complete));
    LogError(Format("{0} Complete update error {1}", LogTag, ToString(complete->error)));
}

Routine InAppUpdateController::ResumeCheck() {
    LogInfo("[In-App Update] GetAppUpdateInfo...");
    IAppUpdateService* service = Service();
    std::unique_ptr<IAppUpdateManager> manager = service ? service->CreateManager() : nullptr;
    std::shared_ptr<const AppUpdateRequest> request = manager ? manager->GetAppUpdateInfo() : nullptr;
    co_await Until(Finished(request));
    AppUpdateErrorCode error = request ? request->error : AppUpdateErrorCode::ErrorApiNotAvailable;
    if (error != AppUpdateErrorCode::NoError) {
        LogError(Format("{0} Get info error {1}", LogTag, ToString(error)));
        co_return;
    }
    _manager = std::move(manager);
    if (!_checked) {
        // The pause came before the start-up check had decided (it was still asking the store, or
        // waiting for the remote values): this answer gets the whole decision instead.
        co_await OfferUpdate(request->info);
        co_return;
    }
    if (_flexibleRequest && !_completeRequested && (_isUpdateInProgress || _isUpdateReady)) {
        co_await FollowFlexibleUpdate();
        co_return;
    }
    const AppUpdateInfo& info = request->info;
    if (!_flexibleRequest && info.availability == UpdateAvailability::DeveloperTriggeredUpdateInProgress &&
        info.immediateAllowed) {
        std::shared_ptr<const AppUpdateRequest> update =
            _manager->StartUpdate(info, AppUpdateType::Immediate);
        co_await Until(Finished(update));
        LogError(Format("AppUpdate: Start immediate update error {0}", ToString(update->error)));
    }
}

}  // namespace gf
