#pragma once

#include <cstdint>

#include "engine/core/engine.h"

namespace gf {

// The game's annotation record: which scene a measurement belongs to.
enum class TelemetryScene : std::int32_t { Invalid = 0, Boot = 1, Main = 2 };

// Loading states of a loading-time recording.
enum class TelemetryLoadingState : std::int32_t {
    Unknown = 0,
    FirstRun = 1,
    ColdStart = 2,
    WarmStart = 3,
    TopLevelMenu = 4,
    InterLevel = 5,
};

// Error codes of the telemetry service; 0 is success.
enum class TelemetryError : std::int32_t {
    Ok = 0,
    NotInitialized = 1,
    InvalidHandle = 2,
    StartFailed = 3,
    IoError = 4
};
const char* ToString(TelemetryError error);

// The platform's performance telemetry service. Main thread only.
class IPerformanceTelemetryService : public EngineSystem {
public:
    using RecordingHandle = std::uint64_t;

    virtual TelemetryError Start() = 0;
    // Returns 0 when nothing is recorded (the service did not start).
    virtual RecordingHandle StartRecordingLoadingTime(TelemetryLoadingState state, TelemetryScene scene) = 0;
    virtual TelemetryError StopRecordingLoadingTime(RecordingHandle handle) = 0;
};

}  // namespace gf
