#pragma once

#include <cstdint>
#include <string_view>

#include "engine/animator/animator_hash.h"

namespace gf {

// What an animator tells about a state it plays.
struct AnimatorStateInfo {
    std::uint32_t fullPathHash = 0;   // AnimatorHash("Layer.State")
    std::uint32_t shortNameHash = 0;  // AnimatorHash("State")
    float normalizedTime = 0;         // seconds played / length; grows past 1 (whole loops done)
    float length = 0;                 // seconds
    bool loop = false;

    // True for the state's full path or its short name.
    bool IsName(std::string_view name) const {
        std::uint32_t h = AnimatorHash(name);
        return h == fullPathHash || h == shortNameHash;
    }
};

}  // namespace gf
