#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>

#include "platform/performance_telemetry_service.h"

namespace gf {

// The telemetry service shipped with the game: each finished loading-time recording becomes one JSON
// line appended to a file (by default <data-dir>/telemetry.jsonl):
//   {"state":5,"annotation":{"scene":2},"start":"2026-12-24T17:10:06.123Z","duration_ms":41.7}
// Recordings are rare (one per scene load), so a line is written when its recording stops.
class LocalPerformanceTelemetryService final : public IPerformanceTelemetryService {
public:
    struct Settings {
        std::filesystem::path file;
        bool failStart = false;  // Start answers StartFailed, as a device without the service would
    };

    explicit LocalPerformanceTelemetryService(Settings settings) : _settings(std::move(settings)) {}

    TelemetryError Start() override;
    RecordingHandle StartRecordingLoadingTime(TelemetryLoadingState state, TelemetryScene scene) override;
    TelemetryError StopRecordingLoadingTime(RecordingHandle handle) override;

private:
    // Appends one whole line to the file (or nothing); false, logged, when it cannot.
    bool AppendLine(const std::string& line);
    struct Recording {
        TelemetryLoadingState state;
        TelemetryScene scene;
        std::chrono::system_clock::time_point wallStart;
        std::chrono::steady_clock::time_point start;
    };

    const Settings _settings;
    bool _started = false;
    RecordingHandle _next = 1;
    std::map<RecordingHandle, Recording> _recordings;
};

}  // namespace gf
