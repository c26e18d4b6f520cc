/*
 * Pins how FrameTimes sums up frame durations, which go in as seconds in any order and come out as
 * a mean, a percentile and a report line; with no frames both figures are 0.
 */
#include <gtest/gtest.h>

#include "app/desktop/FrameTimes.h"

namespace busline {
namespace {

TEST(FrameTimesTest, MeanAndNearestRankPercentile) {
    struct Case {
        std::vector<double> seconds;
        double fraction, percentile, mean;
    } cases[] = {
        {{}, 0.99, 0, 0},
        {{0.010}, 0.99, 0.010, 0.010},
        // 100 frames: the 99th percentile is the 99th smallest, not the slowest.
        {[] {
             // The rank is 0.99 * 100 = 99, one past the 98 equal frames, which picks 0.020.
             std::vector<double> v(98, 0.010);
             v.push_back(0.020);
             v.push_back(0.500);
             return v;
         }(),
         0.99, 0.020, (98 * 0.010 + 0.020 + 0.500) / 100},
        {{0.030, 0.010, 0.020}, 0.5, 0.020, 0.020},
        {{0.030, 0.010, 0.020}, 1.0, 0.030, 0.020},
    };
    for (const Case& c : cases) {
        FrameTimes t;
        for (double s : c.seconds)
            t.add(s);
        EXPECT_DOUBLE_EQ(t.percentile(c.fraction), c.percentile) << c.seconds.size() << " frames";
        EXPECT_NEAR(t.mean(), c.mean, 1e-12);
    }
}

TEST(FrameTimesTest, TheReportGivesMillisecondsAndTheSize) {
    FrameTimes t;
    t.add(0.004);
    t.add(0.006);
    // For two frames 0.99 * 2 = 1.98 rounds up to rank 2, the slower frame.
    EXPECT_EQ(t.report(1280, 720), "2 frames at 1280x720: mean 5.00 ms, 99th percentile 6.00 ms");
}

}  // namespace
}  // namespace busline
