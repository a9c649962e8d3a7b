#pragma once

#include <cstdint>
#include <random>

namespace gf {

// Seedable uniform random numbers, identical on every platform for the same seed.
// Both ends are included: Range(1, 6) can give 1 and 6, Range(0.0f, 1.0f) can give 0 and 1.
class Random {
public:
    explicit Random(std::uint64_t seed = 1) : _engine(static_cast<std::uint32_t>(seed ^ (seed >> 32))) {}
    void Seed(std::uint64_t seed) { _engine.seed(static_cast<std::uint32_t>(seed ^ (seed >> 32))); }

    int Range(int minInclusive, int maxInclusive);
    float Range(float minInclusive, float maxInclusive);
    float Value() { return Range(0.0f, 1.0f); }  // 0..1, both ends included
    std::uint32_t Next() { return _engine(); }

private:
    std::mt19937 _engine;
};

}  // namespace gf
