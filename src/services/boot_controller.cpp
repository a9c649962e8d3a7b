/*
 * Runs the boot sequence as a single coroutine, started by the first scene-loaded event after
 * Awake. The scene load it begins is kept in a member, so LoadProgress can be read from outside
 * while the coroutine waits.
 */
#include "services/boot_controller.h"

#include <chrono>
#include <thread>

#include "config/remote_config.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/scene.h"
#include "engine/core/scene_loader.h"
#include "platform/performance_telemetry_service.h"
#include "services/analytics.h"
#include "services/performance_telemetry_controller.h"

namespace gf {

namespace {
BootController* gInstance = nullptr;

bool TunerReady() {
    // Without a performance controller there is nothing to wait for.
    PerformanceTelemetryController* tuner = PerformanceTelemetryController::Instance();
    return !tuner || tuner->IsReady();
}
}  // namespace

BootController::~BootController() {
    // Clears the pointer only if it still names this object, so destroying an older controller
    // leaves a newer one registered.
    if (gInstance == this) gInstance = nullptr;
}

BootController* BootController::Instance() {
    return gInstance;
}

float BootController::LoadProgress() const {
    return _load ? _load->Progress() : 0.0f;
}

void BootController::Awake() {
    gInstance = this;
    Engine& engine = GetEngine();
    // The object must survive the scene change: Boot still has to stop the loading-time recording
    // afterwards.
    engine.KeepAcrossScenes(GetObject());
    Analytics::ScreenView(engine, "BootCanvas");
    // Disconnecting first makes this a one-time handler, so a later scene load cannot start Boot
    // again.
    _sceneLoaded = engine.SceneLoaded.Add(*this, [this](Scene&) {
        _sceneLoaded.Disconnect();
        StartRoutine(Boot());
    });
}

void BootController::OnDestroy() {
    _sceneLoaded.Disconnect();
}

Routine BootController::Boot() {
    co_await Until(TunerReady);

    Engine& engine = GetEngine();
    PerformanceTelemetryController* controller = PerformanceTelemetryController::Instance();
    IPerformanceTelemetryService* tuner = controller ? controller->Tuner() : nullptr;
    // The scene value is the scene index plus one, here 2. The 0 used without a tuner is not
    // passed on, as the stop below checks the tuner too.
    const IPerformanceTelemetryService::RecordingHandle recording =
        tuner ? tuner->StartRecordingLoadingTime(TelemetryLoadingState::InterLevel,
                                                 static_cast<TelemetryScene>(kMainSceneIndex + 1))
              : 0;
    _load = engine.Scenes().LoadAsync(kMainSceneIndex);
    if (!_load) co_return;
    // Held before the wait for configuration, so a fast load cannot switch scenes early.
    _load->SetAllowSceneActivation(false);

    const bool sameFrameEveryRun = engine.Scenes().WaitsForPrepare();
    // A fixed-step run blocks inside the frame, so the time configuration takes does not change
    // the frame count; other runs keep drawing frames.
    while (!RemoteConfig::Instance().IsReady()) {
        if (sameFrameEveryRun)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));  // a fixed-step run holds this frame
        else
            co_await NextFrame();
    }

    while (!_load->IsDone()) {
        // With the switch-in held, the load waits at 0.9. The condition stays true after that, so
        // the flag may be set on several frames until the load is done.
        if (_load->Progress() >= 0.9f) _load->SetAllowSceneActivation(true);
        co_await NextFrame();
    }
    if (tuner) tuner->StopRecordingLoadingTime(recording);
}

}  // namespace gf
