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

TEST(FrameTimesTest, TheReportGivesMillisecondsTheSizeAndAnAverageFramesDrawing) {
    FrameTimes t;
    t.add(0.004, 100, 30000);
    t.add(0.006, 120, 50000);
    t.add(0.011, 110, 40000);
    EXPECT_EQ(t.report(1280, 720),
              "3 frames at 1280x720: mean 7.00 ms, p50 6.00 ms, p99 11.00 ms, max 11.00 ms; a "
              "frame 110 draw calls, 40000 triangles");
    EXPECT_EQ(FrameTimes().report(640, 360),
              "0 frames at 640x360: mean 0.00 ms, p50 0.00 ms, p99 0.00 ms, max 0.00 ms; a frame "
              "0 draw calls, 0 triangles");
}

}  // namespace
}  // namespace busline
