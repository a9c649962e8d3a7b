#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace gf {

// An error reported by the advertising service.
struct AdError {
    std::int64_t code = 0;
    std::string domain;
    std::string message;
    std::optional<std::string> cause;  // the text form of the underlying cause, when there is one
};

// How one ad network adapter answered a request.
struct AdapterResponseInfo {
    std::string adapterClassName;
    std::int64_t latencyMillis = 0;
    std::string adSourceId;
    std::string adSourceInstanceId;
    std::string adSourceName;
    std::string adSourceInstanceName;
    std::optional<AdError> adError;
};

// What the advertising service says about a load: which response, through which mediation adapter,
// and the adapter that delivered the ad.
struct AdResponseInfo {
    std::string responseId;
    std::string mediationAdapterClassName;
    std::optional<AdapterResponseInfo> loadedAdapterResponseInfo;
};

// A failed load: the error and the response it belongs to.
struct LoadAdError {
    AdError error;
    AdResponseInfo responseInfo;
};

}  // namespace gf
