#include "platform/vehicle/Polyline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace bl {
namespace {

// Points along a lane are found from the leg asked about last; asked in any order, near the
// legs' joints, before the start, past the end and round a loop, a line must answer exactly as
// one asked only that once.
TEST(PolylineTest, PointsDoNotDependOnWhatWasAskedBefore) {
    const std::vector<glm::vec3> points = {{0, 0, 0},   {10, 1, 0},  {10, 2, 25},
                                           {-5, 0, 30}, {-5, 0, 31}, {-20, 3, 10}};
    for (bool loop : {false, true}) {
        const Polyline asked(points, loop);
        const float length = asked.length();
        std::vector<float> distances = {
            -7, 0, 10, 35, 35.0001f, 9.9999f, length, length + 3, 2 * length + 1, -length - 2};
        for (int i = 0; i < 60; ++i)
            distances.push_back(std::fmod(float(i) * 37.3f, length + 20) - 10);
        for (float s : distances) {
            // The answer as found from far off: a fresh line first asked about its other end.
            const Polyline fresh(points, loop);
            fresh.at(asked.wrap(s) < length / 2 ? length * 0.95f : length * 0.05f);
            EXPECT_EQ(asked.at(s), fresh.at(s)) << (loop ? "loop " : "open ") << s;
            EXPECT_EQ(asked.direction(s), fresh.direction(s)) << (loop ? "loop " : "open ") << s;
        }
        const float nan = std::numeric_limits<float>::quiet_NaN();
        asked.at(nan);
        const Polyline fresh(points, loop);
        fresh.at(length * 0.95f);
        EXPECT_EQ(asked.at(12), fresh.at(12));
    }
}

}  // namespace
}  // namespace bl
