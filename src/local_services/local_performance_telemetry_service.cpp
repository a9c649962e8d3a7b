/*
 * Times loading phases and appends each finished one as a line of JSON to a log file. Start must
 * succeed first; after that, each recording gets a handle that keeps its state, scene and start
 * times in a map until it is stopped. Stopping removes the entry, builds the line and passes it to
 * AppendLine, whose failures come back as an I/O error.
 */
#include "local_services/local_performance_telemetry_service.h"

#include <unistd.h>

#include <cmath>
#include <ctime>

#include "engine/files/data_files.h"
#include "engine/log/format.h"
#include "engine/log/log.h"

namespace gf {

namespace {
// Formats UTC with milliseconds: 1500 ms after the epoch splits into 1 s and 500 ms, giving
// 1970-01-01T00:00:01.500Z.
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
    // The system clock supplies the timestamp and the steady clock the duration, so adjusting the
    // machine's time during a load does not distort the measurement.
    _recordings[handle] = {state, scene, std::chrono::system_clock::now(), std::chrono::steady_clock::now()};
    return handle;
}

TelemetryError LocalPerformanceTelemetryService::StopRecordingLoadingTime(RecordingHandle handle) {
    if (!_started) return TelemetryError::NotInitialized;
    auto it = _recordings.find(handle);
    if (it == _recordings.end()) return TelemetryError::InvalidHandle;
    const Recording r = it->second;
    // Erased before the write, so a handle can be stopped once only, and a recording whose write
    // fails is not retried.
    _recordings.erase(it);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - r.start).count();
    // State and scene are stored as their enum numbers, so renumbering those enums changes what
    // existing lines mean. The duration is rounded to a tenth: 12.345 ms becomes 12.3.
    const std::string line = Format(
        "{{\"state\":{0},\"annotation\":{{\"scene\":{1}}},\"start\":\"{2}\",\"duration_ms\":{3}}}\n",
        static_cast<int>(r.state), static_cast<int>(r.scene), IsoTime(r.wallStart), std::round(ms * 10) / 10);
    return AppendLine(line) ? TelemetryError::Ok : TelemetryError::IoError;
}

bool LocalPerformanceTelemetryService::AppendLine(const std::string& line) {
    const std::string name = _settings.file.string();
    // The player's progress comes first on a nearly full disk.
    if (!LeavesReserve(_settings.file.parent_path(), line.size())) {
        LogError("Performance telemetry: the disk is nearly full; a recording is not kept in " + name);
        return false;
    }
    std::string error;
    const int fd = OpenForAppend(_settings.file, kFileMode, error);
    if (fd < 0) {
        LogError("Performance telemetry: " + name + " " + error);
        return false;
    }
    // The file's length before writing, which is where a partial line is cut off; if the seek
    // fails it is -1 and no cut is tried.
    const off_t before = ::lseek(fd, 0, SEEK_END);
    const bool written = WriteAll(fd, line, error);
    // A line cut short is taken back, so the next one does not glue onto it.
    if (!written && before >= 0 && ::ftruncate(fd, before) != 0) error += "; the part written stays";
    ::close(fd);
    if (!written) LogError("Performance telemetry: cannot write " + name + ": " + error);
    return written;
}

}  // namespace gf
