/*
 * Turns the update service's enum values into text. Two overloads use a switch and the error
 * overload indexes a table, but each one returns a fallback name for a value outside its enum, so
 * a caller always gets a printable string.
 */
#include "platform/app_update_service.h"

#include <iterator>

namespace gf {

std::string ToString(UpdateAvailability availability) {
    switch (availability) {
        case UpdateAvailability::Unknown:
            return "Unknown";
        case UpdateAvailability::UpdateNotAvailable:
            return "UpdateNotAvailable";
        case UpdateAvailability::UpdateAvailable:
            return "UpdateAvailable";
        case UpdateAvailability::DeveloperTriggeredUpdateInProgress:
            return "DeveloperTriggeredUpdateInProgress";
    }
    // Reached only by a number cast to the enum that matches no enumerator. With no default label,
    // compilers can warn when a new enumerator lacks a case.
    return "Unknown";
}

std::string ToString(AppUpdateStatus status) {
    switch (status) {
        case AppUpdateStatus::Unknown:
            return "Unknown";
        case AppUpdateStatus::Pending:
            return "Pending";
        case AppUpdateStatus::Downloading:
            return "Downloading";
        case AppUpdateStatus::Downloaded:
            return "Downloaded";
        case AppUpdateStatus::Installing:
            return "Installing";
        case AppUpdateStatus::Installed:
            return "Installed";
        case AppUpdateStatus::Failed:
            return "Failed";
        case AppUpdateStatus::Canceled:
            return "Canceled";
    }
    return "Unknown";
}

std::string ToString(AppUpdateErrorCode error) {
    // Indexed by the enumerator's number, so the order must follow AppUpdateErrorCode exactly; a
    // code inserted in the enum alone would shift the names after it.
    static constexpr const char* kNames[] = {"NoError",
                                             "NoErrorPartiallyAllowed",
                                             "ErrorUnknown",
                                             "ErrorApiNotAvailable",
                                             "ErrorInvalidRequest",
                                             "ErrorUpdateUnavailable",
                                             "ErrorUpdateNotAllowed",
                                             "ErrorDownloadNotPresent",
                                             "ErrorUpdateInProgress",
                                             "ErrorInternalError",
                                             "ErrorUserCanceled",
                                             "ErrorUpdateFailed",
                                             "ErrorPlayStoreNotFound",
                                             "ErrorAppNotOwned"};
    // A negative code becomes a huge unsigned index, so the single upper bound below catches it
    // too. ErrorUserCanceled is 10 and picks the eleventh name; 14 is past the end and gives
    // "ErrorUnknown".
    auto index = static_cast<std::size_t>(error);
    return index < std::size(kNames) ? kNames[index] : "ErrorUnknown";
}

}  // namespace gf
