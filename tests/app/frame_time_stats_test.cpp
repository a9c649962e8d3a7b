#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "app/frame_time_stats.h"

namespace gf::app {
namespace {

// The frame of rank ceil(q * n) of the sorted times, in ms: what the summary reported when it kept
// every frame.
double ExactQuantileMs(std::vector<double> times, double q) {
    std::sort(times.begin(), times.end());
    std::size_t rank = static_cast<std::size_t>(std::ceil(q * static_cast<double>(times.size())));
    return times[std::max<std::size_t>(rank, 1) - 1] * 1000.0;
}

TEST(FrameTimeStatsTest, MedianAndP99AreWithinTenMicrosecondsOfTheExactOnesAndTheMaxIsExact) {
    std::mt19937 random(3);
    std::lognormal_distribution<double> typical(std::log(60e-6), 0.6);
    struct Case {
        const char* what;
        std::vector<double> times;
    } cases[] = {
        {"one frame", {0.0042}},
        {"quiet frames and a busy stretch", {}},
        {"frames longer than the last bucket", {0.030, 0.120, 0.075, 0.250, 0.001}},
        {"a clock that stepped back", {-0.001, 0.0002, 0.0003}},
    };
    for (int i = 0; i < 20000; ++i) cases[1].times.push_back(typical(random));
    for (int i = 0; i < 300; ++i) cases[1].times.push_back(0.002 + i * 1e-6);
    for (Case& c : cases) {
        FrameTimeStats stats;
        for (double t : c.times) stats.Add(t);
        std::vector<double> clamped = c.times;
        for (double& t : clamped) t = std::max(t, 0.0);
        EXPECT_EQ(stats.Count(), c.times.size()) << c.what;
        EXPECT_DOUBLE_EQ(stats.MaxMs(), *std::max_element(clamped.begin(), clamped.end()) * 1000.0) << c.what;
        for (double q : {0.5, 0.99}) {
            const double exact = ExactQuantileMs(clamped, q);
            // Past the last bucket only "at least 50 ms" is known; the longest frame bounds it.
            if (exact < 50.0) {
                EXPECT_NEAR(stats.QuantileMs(q), exact, 0.0101) << c.what << " q " << q;
            }
            EXPECT_LE(stats.QuantileMs(q), stats.MaxMs()) << c.what << " q " << q;
        }
    }
    EXPECT_EQ(FrameTimeStats{}.QuantileMs(0.5), 0);
    EXPECT_EQ(FrameTimeStats{}.MaxMs(), 0);
}

}  // namespace
}  // namespace gf::app
