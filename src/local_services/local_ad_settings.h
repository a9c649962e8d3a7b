#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace gf {

// How the local advertising service behaves, read from <data-dir>/ads.json. The defaults give an
// advertisement that loads quickly and pays after a short countdown.
struct LocalAdSettings {
    double fillRate = 1.0;                      // share of loads that get an advertisement, 0..1
    double initializationLatency = 0.5;         // seconds until the adapters are reported
    double loadLatency = 1.0;                   // seconds from a request to its answer
    double adDuration = 15.0;                   // seconds of countdown before the reward
    double skipAfter = 5.0;                     // seconds before the skip control shows
    bool failLoad = false;                      // every load fails with a network error
    bool failShow = false;                      // every show fails to open
    std::vector<std::string> adaptersNotReady;  // adapter names reported as not ready

    // Reads the JSON text; a malformed text or a value of the wrong kind or range is logged naming
    // `source` and the key, and the default stands in for it.
    static LocalAdSettings Parse(std::string_view text, std::string_view source);
    // A missing file gives the defaults without a word; an unreadable one is logged.
    // A handful of settings; a file larger than this is logged and the defaults are used.
    static constexpr std::size_t kMaxFileBytes = 64 * 1024;
    static LocalAdSettings Load(const std::filesystem::path& file);
};

}  // namespace gf
