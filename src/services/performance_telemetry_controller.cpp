/*
 * Publishes one controller through a file-level pointer and starts telemetry in a routine, one end
 * of frame after Start. Awake finds the service before the routine needs it, and a failed start is
 * logged rather than passed on.
 */
#include "services/performance_telemetry_controller.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/log/log.h"
#include "platform/performance_telemetry_service.h"

namespace gf {

namespace {
PerformanceTelemetryController* gInstance = nullptr;
}

PerformanceTelemetryController::~PerformanceTelemetryController() {
    // Clears the pointer only if it is still this object, so destroying an older controller does
    // not drop a newer one.
    if (gInstance == this) gInstance = nullptr;
}

PerformanceTelemetryController* PerformanceTelemetryController::Instance() {
    return gInstance;
}

void PerformanceTelemetryController::Awake() {
    gInstance = this;
    GetEngine().KeepAcrossScenes(GetObject());
    _tuner = GetEngine().FindSystem<IPerformanceTelemetryService>();
}

void PerformanceTelemetryController::Start() {
    StartRoutine(StartTelemetry());
}

Routine PerformanceTelemetryController::StartTelemetry() {
    co_await EndOfFrame();
    if (_tuner) {
        const TelemetryError error = _tuner->Start();
        if (error != TelemetryError::Ok)
            LogError(std::string("Performance telemetry failed to start: ") + ToString(error));
    } else {
        LogError("Performance telemetry failed to start: no telemetry service");
    }
    _isReady = true;
}

}  // namespace gf
