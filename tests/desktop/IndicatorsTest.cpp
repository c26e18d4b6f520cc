#include <gtest/gtest.h>

#include <string>

#include <glm/gtc/constants.hpp>

#include "app/desktop/Indicators.h"

namespace busline {
namespace {

glm::quat wheel(float steerDegrees, float rolledDegrees) {
    // Steered about the bus's up axis, then spun about its axle as it rolls.
    return glm::angleAxis(glm::radians(steerDegrees), glm::vec3(0, 1, 0)) *
           glm::angleAxis(glm::radians(rolledDegrees), glm::vec3(1, 0, 0));
}

// The wheel held one way keeps its side through a whole turn of the tyre, forwards or back.
TEST(Indicators, TheSideFollowsTheSteeringHoweverFarTheWheelHasRolled) {
    struct Case {
        float steer;
        int side;
    };
    const Case cases[] = {{25, 1}, {-25, -1}, {8, 1}, {-8, -1}, {0, 0}, {2, 0}, {-2, 0}};
    for (const Case& c : cases) {
        for (float rolled = -360; rolled <= 360; rolled += 15) {
            SCOPED_TRACE("steer " + std::to_string(c.steer) + " rolled " + std::to_string(rolled));
            EXPECT_EQ(steeredSide(wheel(c.steer, rolled)), c.side);
        }
    }
}

TEST(Indicators, OnlyTheLampsOfTheSteeredSideFlash) {
    struct Case {
        int lamp, steered;
        double at;
        bool lit;
    };
    const Case cases[] = {
        {1, 1, 0.1, true},    {1, 1, 0.5, false},    {1, 1, 0.9, true},  {-1, 1, 0.1, false},
        {-1, -1, 0.1, true},  {1, -1, 0.1, false},   {1, 0, 0.1, false}, {-1, 0, 0.1, false},
        {-1, -1, 12.1, true}, {-1, -1, 12.5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("lamp " + std::to_string(c.lamp) + " steered " + std::to_string(c.steered) +
                     " at " + std::to_string(c.at));
        EXPECT_EQ(indicatorLit(c.lamp, c.steered, c.at), c.lit);
    }
}

}  // namespace
}  // namespace busline
