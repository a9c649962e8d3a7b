#pragma once

#include <cstdint>
#include <string_view>

namespace levelgen {

// xoshiro256** seeded through splitmix64: the same seed gives the same levels on every machine,
// which the committed level files depend on.
class Rng {
public:
    explicit Rng(std::uint64_t seed) { Seed(seed); }

    void Seed(std::uint64_t seed) {
        for (auto& s : _s) {
            seed += 0x9E3779B97F4A7C15ull;
            std::uint64_t z = seed;
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
            s = z ^ (z >> 31);
        }
    }

    std::uint64_t Next() {
        const std::uint64_t result = Rotl(_s[1] * 5, 7) * 9;
        const std::uint64_t t = _s[1] << 17;
        _s[2] ^= _s[0];
        _s[3] ^= _s[1];
        _s[1] ^= _s[2];
        _s[0] ^= _s[3];
        _s[2] ^= t;
        _s[3] = Rotl(_s[3], 45);
        return result;
    }

    // Uniform in [0, n); n > 0. Multiply-shift keeps it cheap; the bias is below 2^-32 for our sizes.
    std::uint32_t Below(std::uint32_t n) {
        return static_cast<std::uint32_t>(((Next() >> 32) * static_cast<std::uint64_t>(n)) >> 32);
    }

private:
    static std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    std::uint64_t _s[4];
};

// FNV-1a, for deriving per-level seeds from names.
inline std::uint64_t HashText(std::string_view text, std::uint64_t h = 0xCBF29CE484222325ull) {
    for (unsigned char c : text) {
        h ^= c;
        h *= 0x100000001B3ull;
    }
    return h;
}

}  // namespace levelgen
