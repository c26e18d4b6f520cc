#include <gtest/gtest.h>

#include <cmath>

#include "app/desktop/Dashboard.h"

namespace busline {
namespace {

// Steering right turns the hand wheel clockwise (its top to the right on screen), left the other
// way, both alike; past full lock it turns no further.
TEST(Dashboard, TheWheelTurnsTheWayTheBusSteersAndStopsAtFullLock) {
    EXPECT_FLOAT_EQ(Dashboard::wheelTurn(0), 0);
    for (float steer : {0.05f, 0.1f, 0.15f}) {
        EXPECT_GT(std::sin(Dashboard::wheelTurn(steer)), 0) << steer;
        EXPECT_LT(std::sin(Dashboard::wheelTurn(-steer)), 0) << steer;
        EXPECT_FLOAT_EQ(Dashboard::wheelTurn(-steer), -Dashboard::wheelTurn(steer));
    }
    EXPECT_GT(Dashboard::wheelTurn(1), Dashboard::wheelTurn(0.5f));
    EXPECT_FLOAT_EQ(Dashboard::wheelTurn(1.7f), Dashboard::wheelTurn(1));
    EXPECT_FLOAT_EQ(Dashboard::wheelTurn(-3), Dashboard::wheelTurn(-1));
}

}  // namespace
}  // namespace busline
