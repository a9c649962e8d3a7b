/*
 * Names telemetry error codes as string literals, so the returned pointer stays valid and the
 * caller frees nothing.
 */
#include "platform/performance_telemetry_service.h"

namespace gf {

const char* ToString(TelemetryError error) {
    switch (error) {
        case TelemetryError::Ok:
            return "TELEMETRY_OK";
        case TelemetryError::NotInitialized:
            return "TELEMETRY_NOT_INITIALIZED";
        case TelemetryError::InvalidHandle:
            return "TELEMETRY_INVALID_HANDLE";
        case TelemetryError::StartFailed:
            return "TELEMETRY_START_FAILED";
        case TelemetryError::IoError:
            return "TELEMETRY_IO_ERROR";
    }
    // A code outside the enum, such as 5, ends here instead of yielding null.
    return "TELEMETRY_UNKNOWN";
}

}  // namespace gf
