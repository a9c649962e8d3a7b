#include "local_services/local_performance_telemetry_service.h"

#include <cmath>
#include <ctime>
#include <fstream>

#include "engine/log/format.h"
#include "engine/log/log.h"

namespace gf {

namespace {
std::string IsoTime(std::chrono::system_clock::time_point t) {
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
    const std::time_t seconds = static_cast<std::time_t>(millis / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char buffer[40];
    const std::size_t n = std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%S", &utc);
    char ms[8];
    std::snprintf(ms, sizeof ms, ".%03dZ", static_cast<int>(millis % 1000));
    return std::string(buffer, n) + ms;
}
}  // namespace

TelemetryError LocalPerformanceTelemetryService::Start() {
    if (_settings.failStart) return TelemetryError::StartFailed;
    _started = true;
    return TelemetryError::Ok;
}

IPerformanceTelemetryService::RecordingHandle LocalPerformanceTelemetryService::StartRecordingLoadingTime(
    TelemetryLoadingState state, TelemetryScene scene) {
    if (!_started) return 0;
    const RecordingHandle handle = _next++;
    _recordings[handle] = {state, scene, std::chrono::system_clock::now(), std::chrono::steady_clock::now()};
    return handle;
}

TelemetryError LocalPerformanceTelemetryService::StopRecordingLoadingTime(RecordingHandle handle) {
    if (!_started) return TelemetryError::NotInitialized;
    auto it = _recordings.find(handle);
    if (it == _recordings.end()) return TelemetryError::InvalidHandle;
    const Recording r = it->second;
    _recordings.erase(it);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - r.start).count();
    std::ofstream out(_settings.file, std::ios::app | std::ios::binary);
    out << Format(
        "{{\"state\":{0},\"annotation\":{{\"scene\":{1}}},\"start\":\"{2}\",\"duration_ms\":{3}}}\n",
        static_cast<int>(r.state), static_cast<int>(r.scene), IsoTime(r.wallStart), std::round(ms * 10) / 10);
    out.flush();
    if (!out) {
        LogError("Performance telemetry: cannot write " + _settings.file.string());
        return TelemetryError::IoError;
    }
    return TelemetryError::Ok;
}

}  // namespace gf
