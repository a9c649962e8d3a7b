#pragma once

#include <cstdint>
#include <functional>

#include "content/level.h"

namespace gf {

// The state of one word of the level being played; lives as long as the level.
struct Word {
    Level::Word Value;
    bool Found = false;
    std::int32_t FirstCharacterIndex = 0;  // index of the first character in the word-list text
    std::function<void()> WasFound;        // invoked once, right after Found becomes true, then cleared
};

}  // namespace gf
