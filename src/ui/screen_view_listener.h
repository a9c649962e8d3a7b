#pragma once

#include <string>

namespace gf {

// Told each time a screen of the main scene gains the input focus.
class IScreenViewListener {
public:
    virtual ~IScreenViewListener() = default;
    virtual void ScreenView(const std::string& screenId) = 0;
};

}  // namespace gf
