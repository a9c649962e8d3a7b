#include "app/frame_time_stats.h"

#include <algorithm>
#include <cmath>

namespace gf::app {

void FrameTimeStats::Add(double seconds) {
    if (!(seconds >= 0)) seconds = 0;  // a clock that stepped back, or NaN
    const double bucket = std::floor(seconds / kBucketSeconds);
    const std::size_t index =
        bucket >= static_cast<double>(kBuckets - 1) ? kBuckets - 1 : static_cast<std::size_t>(bucket);
    ++_buckets[index];
    ++_count;
    _maxSeconds = std::max(_maxSeconds, seconds);
}

double FrameTimeStats::QuantileMs(double q) const {
    if (_count == 0) return 0;
    // The frame of rank ceil(q * n) (1-based) in the sorted times.
    const double wanted = std::ceil(std::clamp(q, 0.0, 1.0) * static_cast<double>(_count));
    const std::uint64_t rank = std::max<std::uint64_t>(1, static_cast<std::uint64_t>(wanted));
    std::uint64_t seen = 0;
    for (std::size_t i = 0; i < kBuckets; ++i) {
        seen += _buckets[i];
        if (seen >= rank) {
            // The middle of the bucket, but never past the longest frame (the last bucket's frames
            // are only known to be at least 50 ms).
            const double middle = (static_cast<double>(i) + 0.5) * kBucketSeconds;
            return std::min(i == kBuckets - 1 ? _maxSeconds : middle, _maxSeconds) * 1000.0;
        }
    }
    return MaxMs();
}

}  // namespace gf::app
