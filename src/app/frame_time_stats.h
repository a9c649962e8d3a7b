#pragma once

#include <array>
#include <cstdint>

namespace gf::app {

// The spread of a run's frame times in a fixed amount of memory, however long the run: a count per
// 10 microseconds up to 50 ms (longer frames share the last one), with the longest frame kept
// exactly. The median and the 99th percentile come out to within 10 microseconds.
class FrameTimeStats {
public:
    void Add(double seconds);

    std::uint64_t Count() const { return _count; }
    // 0 for a run of no frames.
    double QuantileMs(double q) const;
    double MaxMs() const { return _maxSeconds * 1000.0; }

private:
    static constexpr double kBucketSeconds = 10e-6;
    static constexpr std::size_t kBuckets = 5000;
    std::array<std::uint32_t, kBuckets> _buckets{};
    std::uint64_t _count = 0;
    double _maxSeconds = 0;
};

}  // namespace gf::app
