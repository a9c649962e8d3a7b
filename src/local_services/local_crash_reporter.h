#pragma once

#include <filesystem>
#include <string>

#include "platform/crash_reporter.h"

namespace gf {

// The crash reporter shipped with the game. It keeps the custom keys in fixed buffers and, when the
// program dies of a fatal signal, writes <crashes>/<UTC time>.txt with the signal, the keys and a
// backtrace, using only async-signal-safe calls, then lets the signal end the program as before.
class LocalCrashReporter : public CrashReporter {
public:
    static constexpr int kMaxKeys = 32;
    static constexpr int kMaxKeyLength = 128;
    static constexpr int kMaxValueLength = 256;

    // Installs the signal handlers once per process (signals are process-wide) and makes `folder`
    // the place for reports; later calls only change the folder.
    static LocalCrashReporter& Install(const std::filesystem::path& folder);
    // The installed reporter, or null.
    static LocalCrashReporter* Installed();

    // Keys and values longer than the buffers are cut; keys beyond kMaxKeys are logged and dropped.
    void SetCustomKey(const std::string& key, const std::string& value) override;
    // The value kept for a key ("" when none).
    std::string CustomKey(const std::string& key) const;

    // The report's file name for a UTC time in seconds since 1970: "YYYYMMDDTHHMMSSZ".
    static std::string FileNameFor(long long secondsSinceEpoch);

private:
    LocalCrashReporter() = default;
};

}  // namespace gf
