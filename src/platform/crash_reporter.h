#pragma once

#include <string>

namespace gf {

// The crash reporting service: custom keys go into every report written after they are set.
class CrashReporter {
public:
    virtual ~CrashReporter() = default;
    virtual void SetCustomKey(const std::string& key, const std::string& value) = 0;
};

}  // namespace gf
