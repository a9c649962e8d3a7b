/*
 * Maps raw 32-bit engine outputs onto a requested range; an integer call may consume several
 * outputs, a float call exactly one.
 */
#include "engine/time/random.h"

#include <utility>

namespace gf {

int Random::Range(int lo, int hi) {
    if (lo > hi) std::swap(lo, hi);
    std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo) + 1;
    if (span > 0xFFFFFFFFull) return static_cast<int>(static_cast<std::int64_t>(lo) + _engine());
    // Rejection sampling keeps every value equally likely.
    std::uint64_t limit = (0x100000000ull / span) * span;
    // For a span of 6 the limit is 4294967292, so the top four outputs are drawn again.
    std::uint64_t r;
    do {
        r = _engine();
    } while (r >= limit);
    return static_cast<int>(static_cast<std::int64_t>(lo) + static_cast<std::int64_t>(r % span));
}

float Random::Range(float lo, float hi) {
    double t = static_cast<double>(_engine()) / 4294967295.0;  // 0..1 inclusive
    return static_cast<float>(lo + (static_cast<double>(hi) - lo) * t);
}

}  // namespace gf
