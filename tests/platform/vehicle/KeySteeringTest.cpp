#include <gtest/gtest.h>

#include <cmath>

#include "BusScene.h"
#include "platform/vehicle/KeySteering.h"

namespace bl {
namespace {

float headingDegrees(const Object& bus) {
    const glm::vec3 f = bus.forward();
    return glm::degrees(std::atan2(f.x, f.z));
}

// Drives the bus at a steady speed with the right key held for some seconds through the key
// steering; the heading it turned through, in degrees.
float turnWithKeyHeld(float kmh, double seconds, float* largestStepDegrees = nullptr) {
    testing::BusScene s;
    s.run(1);
    EXPECT_TRUE(s.speedUpTo(kmh));
    KeySteering keys;
    const float before = headingDegrees(*s.bus);
    float last = before, largest = 0;
    for (double t = 0; t < seconds; t += testing::kFrame) {
        // Just enough throttle to hold the speed, as a driver would.
        const float throttle = s.vehicle->speedKmh() < kmh ? 0.6f : 0.0f;
        s.vehicle->setInput(
            throttle, 0,
            keys.update(1, s.vehicle->forwardSpeed(), static_cast<float>(testing::kFrame)), 0);
        s.engine.runFrame(testing::kFrame);
        const float now = headingDegrees(*s.bus);
        largest = std::max(largest, std::abs(now - last));
        last = now;
    }
    if (largestStepDegrees) *largestStepDegrees = largest;
    return std::abs(last - before);
}

TEST(KeySteeringTest, TwoSecondsOfKeyAtTownSpeedDrawAGentleCurve) {
    float step = 0;
    const float turned = turnWithKeyHeld(24, 2, &step);
    // A quarter turn in two seconds would put the bus into the corner building.
    EXPECT_GT(turned, 15);
    EXPECT_LT(turned, 60);
    EXPECT_LT(step, 2.5f) << "no jerk from one frame to the next";
}

TEST(KeySteeringTest, AtACrawlTheKeyReachesFullLockAndLettingGoCentres) {
    KeySteering keys;
    struct Case {
        float speed;  // m/s
        float reachAtLeast, reachAtMost;
    } cases[] = {{0, 1, 1}, {1, 0.95f, 1}, {6.7f, 0.5f, 0.7f}, {25, 0.2f, 0.2f}};
    for (const Case& c : cases) {
        KeySteering k;
        for (int i = 0; i < 300; ++i)
            k.update(1, c.speed, 1.0f / 30);
        EXPECT_GE(k.value(), c.reachAtLeast - 1e-4f) << c.speed << " m/s";
        EXPECT_LE(k.value(), c.reachAtMost + 1e-4f) << c.speed << " m/s";
    }
    // From full lock, left go, it is back in the middle within half a second; the other key
    // swings it straight over.
    for (int i = 0; i < 60; ++i)
        keys.update(1, 0, 1.0f / 30);
    for (int i = 0; i < 15; ++i)
        keys.update(0, 0, 1.0f / 30);
    EXPECT_FLOAT_EQ(keys.value(), 0);
    for (int i = 0; i < 60; ++i)
        keys.update(-1, 0, 1.0f / 30);
    EXPECT_FLOAT_EQ(keys.value(), -1);
}

}  // namespace
}  // namespace bl
