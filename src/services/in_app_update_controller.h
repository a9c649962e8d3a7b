#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "platform/app_update_service.h"

namespace gf {

class Routine;

// Asks the store once per run whether a newer version is out, and starts it as a flexible update
// (downloaded while play goes on, installed when the player presses the update button) or an
// immediate one (left to the store), by the release's priority and how long this version has been
// stale. Lives across scene loads.
//
// After the application comes back to the foreground, the resume check asks the store again; when
// it answers, it picks up a flexible update that the pause interrupted (it follows the download to
// its end, or waits for the update button, so minimising never strands the update bar), and
// otherwise resumes an immediate update that the store reports as still in progress.
class InAppUpdateController : public Component {
public:
    static constexpr const char* LogTag = "[In-App Update]";
    enum class Decision { Flexible, Immediate, Skip };

    InAppUpdateController() = default;
    ~InAppUpdateController() override;

    static InAppUpdateController* Instance();

    Event<int> UpdateProgress;
    Event<AppUpdateStatus> UpdateEnded;

    bool IsUpdateInProgress() const { return _isUpdateInProgress; }
    bool IsUpdateReady() const { return _isUpdateReady; }
    bool UserClickedUpdateButton() const { return _userClickedUpdateButton; }
    // Set by the game when its update button is pressed; never cleared.
    void SetUserClickedUpdateButton(bool clicked) {
        _userClickedUpdateButton = _userClickedUpdateButton || clicked;
    }

    // The download's progress in whole percent: the product is formed in 32-bit floating point and
    // rounded to the nearest integer, an exact half to the even one.
    static int ProgressPercent(float progress);
    // Staleness absent counts as 0 days.
    static Decision Decide(const AppUpdateInfo& info, int flexibleUpdateDays);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Routine MainCheck();
    // What the store's answer leads to: a flexible or an immediate update, or nothing.
    Routine OfferUpdate(AppUpdateInfo info);
    Routine ResumeCheck();
    Routine FollowFlexibleUpdate();
    Routine RunImmediateUpdate(AppUpdateInfo info, const char* errorFormat);
    void OnPause(bool paused);
    IAppUpdateService* Service() const;

    std::unique_ptr<IAppUpdateManager> _manager;
    std::shared_ptr<const AppUpdateRequest> _flexibleRequest;
    RoutineHandle _routine;
    Connection _pause;
    bool _isUpdateInProgress = false;
    bool _isUpdateReady = false;
    bool _userClickedUpdateButton = false;
    bool _ended = false;              // UpdateEnded has been raised
    bool _completeRequested = false;  // the install has been asked for
    bool _checked = false;            // the start-up check has decided (or failed); till then a
                                      // resume check makes the decision in its place
};

}  // namespace gf
