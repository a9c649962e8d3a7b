#pragma once

#include <cstdint>
#include <string_view>

namespace gf {

// The animator's name hash: FNV-1a, 32 bits, over the UTF-8 bytes of the text
// (offset basis 2166136261, prime 16777619). States are identified by the hash of their full path,
// "Layer Name.State Name" (for example "Base Layer.Dialog Show Animation"), and of their short name.
constexpr std::uint32_t AnimatorHash(std::string_view text) {
    std::uint32_t hash = 2166136261u;
    for (char c : text) {
        hash ^= static_cast<std::uint8_t>(c);
        hash *= 16777619u;
    }
    return hash;
}

}  // namespace gf
