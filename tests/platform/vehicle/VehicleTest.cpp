/*
 * Checks how the simulated bus drives: its performance figures, turning, gears, wheel objects, and
 * its behaviour in stop zones and against walls, along with the setting for the driving mode. The
 * performance tests share one body and differ in the measuring function and range that each case
 * supplies. The scenes are given a second to settle before anything is measured, and an input
 * stays in force from one setInput to the next. Listener components record trigger and contact
 * events as text, so that repeats and misdirected events show up in the comparison.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "BusScene.h"
#include "platform/core/Registry.h"
#include "platform/vehicle/DrivingControls.h"
#include "platform/vehicle/VehicleClasses.h"
#include "support/Listener.h"

namespace bl {
namespace {

using testing::BusScene;
using testing::kFrame;
using testing::Listener;

// The speed at the end of a minute of full throttle, not the highest on the way.
float topSpeed(BusScene& s) {
    s.vehicle->setInput(1, 0, 0, 0);
    s.run(60);
    return s.vehicle->speedKmh();
}

float secondsTo50(BusScene& s) {
    s.vehicle->setInput(1, 0, 0, 0);
    // -1 if 50 km/h is not reached in 30 s, which falls below the case's lower bound and so fails
    // it.
    return float(s.runUntil([&] { return s.vehicle->speedKmh() >= 50; }, 30));
}

// Metres from the moment the brakes go on at 40 km/h to a standstill.
float stoppingDistance(BusScene& s, const std::function<void()>& brake) {
    // speedUpTo lets go of the throttle before it returns, so the bus is rolling free when the
    // brake callback runs. A bus that never reaches 40 km/h, or never stops, gives -1, which is
    // under even a lower bound of 0.
    if (!s.speedUpTo(40)) return -1;
    const glm::vec3 from = s.bus->position();
    brake();
    if (s.runUntil([&] { return s.vehicle->speedKmh() < 0.1f; }, 30) < 0) return -1;
    return s.groundDistance(from);
}

float brakingFrom40(BusScene& s) {
    return stoppingDistance(s, [&] { s.vehicle->setInput(0, 1, 0, 0); });
}

float stopZoneFrom40(BusScene& s) {
    // What the game does at a stop: engine off, drag up.
    return stoppingDistance(s, [&] {
        s.vehicle->KillEngine();
        s.body->drag = 15;
    });
}

// How far full throttle moves the bus in ten seconds with its engine off; the case allows 30 cm.
float creepWithEngineOff(BusScene& s) {
    const glm::vec3 from = s.bus->position();
    s.vehicle->KillEngine();
    s.vehicle->setInput(1, 0, 0, 0);
    s.run(10);
    return s.groundDistance(from);
}

// A figure to measure and the range it must lie in, both ends included.
struct TuningCase {
    const char* name;
    float (*measure)(BusScene&);
    float low;
    float high;
};

class TuningTest : public ::testing::TestWithParam<TuningCase> {};

TEST_P(TuningTest, FeelsLikeACityBus) {
    // Starts far back to leave room for the top speed case: a minute at 100 km/h is about 1,670 m.
    BusScene s({0, 0, -1500});
    s.run(1);
    const float measured = GetParam().measure(s);
    EXPECT_GE(measured, GetParam().low);
    EXPECT_LE(measured, GetParam().high);
}

// The last argument turns each case's name into part of the test's name, so names must be unique
// and hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(Bus, TuningTest,
                         ::testing::Values(TuningCase{"TopSpeedKmh", topSpeed, 80, 100},
                                           TuningCase{"SecondsFrom0To50", secondsTo50, 7, 11},
                                           TuningCase{"BrakingMetresFrom40", brakingFrom40, 0, 12},
                                           TuningCase{"StopZoneMetresFrom40", stopZoneFrom40, 0, 4},
                                           TuningCase{"MetresWithEngineOff", creepWithEngineOff, 0,
                                                      0.3f}),
                         [](const auto& c) { return std::string(c.param.name); });

struct TurnCase {
    const char* name;
    float steer;
};

class TurnTest : public ::testing::TestWithParam<TurnCase> {};

TEST_P(TurnTest, FullLockAtSpeedTurnsThatWayAndStaysUpright) {
    BusScene s;
    s.run(1);
    ASSERT_TRUE(s.speedUpTo(40));
    s.vehicle->setInput(0.3f, 0, GetParam().steer, 0);
    float lowestUp = 1;
    // Six seconds at 30 frames a second.
    for (int i = 0; i < 180; ++i) {
        s.engine.runFrame(kFrame);
        lowestUp = std::min(lowestUp, s.bus->up().y);
    }
    // 0.97 is the cosine of about 14 degrees, the most the bus may lean at any frame. Multiplying
    // the sideways position by the steer below lets one check serve both sides: 12 m to the left
    // is -12 times -1, or 12.
    EXPECT_GT(lowestUp, 0.97f);
    // Positive steer is towards the bus's right, +x.
    EXPECT_GT(s.bus->position().x * GetParam().steer, 10.0f);
    EXPECT_LT(s.bus->forward().z, 0.0f);  // more than a quarter turn
}

INSTANTIATE_TEST_SUITE_P(Sides, TurnTest,
                         ::testing::Values(TurnCase{"Right", 1}, TurnCase{"Left", -1}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST(VehicleTest, IgnoresThePlayerWhenToldButNotTheAutopilot) {
    BusScene s;
    s.run(1);
    s.vehicle->acceptsInput = false;
    s.vehicle->setInput(1, 0, 0, 0);
    s.run(5);
    EXPECT_LT(s.vehicle->speedKmh(), 0.5f);
    // The same throttle with acceptsInput still off: only the source differs.
    s.vehicle->setInput(1, 0, 0, 0, InputSource::Autopilot);
    s.run(5);
    EXPECT_GT(s.vehicle->speedKmh(), 20.0f);
}

TEST(VehicleTest, EngineRevsFollowSpeedThroughTheGears) {
    BusScene s({0, 0, -1500});
    s.run(1);
    EXPECT_NEAR(s.vehicle->engineRpm, s.vehicle->idleRpm, 50);
    s.vehicle->setInput(1, 0, 0, 0);
    int lastGear = s.vehicle->gear;
    // 40 seconds of full throttle, checked at each frame so that a brief downshift or a spike in
    // the revs is caught.
    for (int i = 0; i < 40 * 30; ++i) {
        s.engine.runFrame(kFrame);
        ASSERT_GE(s.vehicle->gear, lastGear) << "shifted down under full throttle";
        lastGear = s.vehicle->gear;
        ASSERT_GE(s.vehicle->engineRpm, s.vehicle->idleRpm - 1);
        ASSERT_LE(s.vehicle->engineRpm, s.vehicle->maxEngineRpm + 1);
    }
    EXPECT_EQ(s.vehicle->gear, 6);
    EXPECT_NEAR(s.vehicle->currentSpeed, s.vehicle->speedKmh(), 1.0f);
    s.vehicle->KillEngine();
    // Exactly one frame: the revs must drop to zero at once, not run down.
    s.run(kFrame);
    EXPECT_EQ(s.vehicle->engineRpm, 0);
}

TEST(VehicleTest, WheelObjectsFollowTheSimulatedWheels) {
    BusScene s;
    s.run(1);
    for (const ObjectHandle& w : s.vehicle->wheels) {
        // The road is at y = 0, so a wheel standing on it has its centre one radius up.
        EXPECT_NEAR(w->position().y, s.vehicle->wheelRadius, 0.05f) << w->name();
    }
    s.vehicle->setInput(0, 0, 1, 0);
    s.run(1);
    // BusScene adds the two front wheels first, so index 0 is at the front and index 2 at the
    // rear.
    const Object& front = *s.vehicle->wheels[0];
    const Object& rear = *s.vehicle->wheels[2];
    // 0.4 is the sine of about 24 degrees.
    EXPECT_GT(front.forward().x, 0.4f);  // turned right, near full lock
    EXPECT_NEAR(rear.forward().x, 0.0f, 0.01f);
    const glm::quat before = rear.rotation();
    s.vehicle->setInput(0.5f, 0, 0, 0);
    s.run(1);
    // The absolute value is needed because a quaternion and its negative are the same rotation.
    // Below 0.99 the wheel stands more than about 16 degrees from where it was; a spin ending on
    // nearly whole turns would not show.
    EXPECT_LT(std::abs(glm::dot(before, rear.rotation())), 0.99f);  // it spins
}

TEST(VehicleTest, StopZoneOnTheRoadNeitherLiftsTheBusNorRepeats) {
    BusScene s;
    Object* zone = s.engine.activeScene().create("StopZone");
    // With the size below, the zone reaches from the road up to 3 m and from z = 36 to 44. The bus
    // is 12 m long, so it overlaps the zone while its origin is between z = 30 and 50.
    zone->setLocalPosition({0, 1.5f, 40});
    auto* volume = zone->add<BoxCollider>();
    volume->setSize({4, 3, 8});
    volume->setTrigger(true);
    auto* zoneEars = zone->add<Listener>();
    auto* busEars = s.bus->add<Listener>();
    // The wheels are child objects of the bus; the zone's events must reach the bus itself and not
    // them.
    auto* wheelEars = s.vehicle->wheels[0]->add<Listener>();

    s.run(1);
    const float rideHeight = s.bus->position().y;
    ASSERT_TRUE(s.speedUpTo(30));
    float highest = rideHeight;
    float lowest = rideHeight;
    s.vehicle->setInput(0.2f, 0, 0, 0);
    s.runUntil(
        [&] {
            highest = std::max(highest, s.bus->position().y);
            lowest = std::min(lowest, s.bus->position().y);
            // Well past z = 50, where the rear leaves the zone, so the "left" events have had time
            // to arrive.
            return s.bus->position().z > 80;
        },
        30);
    EXPECT_LT(highest - rideHeight, 0.03f);
    EXPECT_LT(rideHeight - lowest, 0.03f);
    EXPECT_EQ(zoneEars->heard, (std::vector<std::string>{"entered Bus", "left Bus"}));
    EXPECT_EQ(busEars->heard, (std::vector<std::string>{"entered StopZone", "left StopZone"}));
    EXPECT_TRUE(wheelEars->heard.empty());
}

// Puts the wall's near face at z: the box is 1 m deep and its centre lies half a metre further on.
Object* wallAcross(BusScene& s, float z) {
    Object* wall = s.engine.activeScene().create("Wall");
    wall->setLocalPosition({0, 2, z + 0.5f});
    wall->add<BoxCollider>()->setSize({20, 4, 1});
    return wall;
}

TEST(VehicleTest, PushingOnAWallIsOneContact) {
    BusScene s({0, 0, 19.9f});  // the front 10 cm short of the wall
    auto* wallEars = wallAcross(s, 26)->add<Listener>();
    auto* busEars = s.bus->add<Listener>();
    s.run(1);
    s.vehicle->setInput(0.15f, 0, 0, 0);
    // About 600 frames of pushing; a contact reported afresh while it lasts would fill both lists.
    s.run(20);
    EXPECT_NEAR(s.bus->position().z + 6, 26.0f, 0.2f);  // the front rests on the wall
    EXPECT_EQ(wallEars->heard, (std::vector<std::string>{"contact Bus"}));
    EXPECT_EQ(busEars->heard, (std::vector<std::string>{"contact Wall"}));
}

TEST(VehicleTest, WallHoldsABusAtSpeed) {
    // Leaves the front 220 m of run-up to the wall.
    BusScene s({0, 0, -200});
    wallAcross(s, 26);
    s.run(1);
    s.vehicle->setInput(1, 0, 0, 0);
    float furthest = -1000;
    s.runUntil(
        [&] {
            // Keeps the furthest point the front reached, so that sinking into the wall shows even
            // if the bus is pushed back out.
            furthest = std::max(furthest, s.bus->position().z + 6);
            return s.bus->position().z > 100;
        },
        30);
    EXPECT_GT(s.vehicle->speedKmh(), -1.0f);
    // Half a metre past the near face is the middle of the wall.
    EXPECT_LT(furthest, 26.5f);
}

TEST(DrivingControlsTest, ModeIsKeptForTheRunAndRefusesUnknownOnes) {
    Engine engine;
    auto* controls = engine.activeScene().create("Settings")->add<DrivingControls>();
    EXPECT_EQ(DrivingControls::mode(engine), DrivingMode::TouchButtons);
    controls->setMode(2);
    EXPECT_EQ(DrivingControls::mode(engine), DrivingMode::SteeringWheel);
    controls->setMode(5);
    // The refused 5 leaves the earlier choice in place instead of going back to touch buttons.
    EXPECT_EQ(DrivingControls::mode(engine), DrivingMode::SteeringWheel);
    EXPECT_TRUE(engine.log().contains("no driving mode 5"));

    // The console reaches the same value by name, and its setter refuses what setMode refuses.
    Registry registry;
    registerVehicleClasses(registry);
    const auto* stat = registry.findStatic("DrivingControls.mode");
    ASSERT_NE(stat, nullptr);
    EXPECT_EQ(stat->codec->save(stat->locate(engine)), 2);
    // write asks for a resolver of object references; a mode is a plain number, so one that finds
    // nothing will do.
    struct NoRefs : RefResolver {
        Object* findObject(std::string_view) const override { return nullptr; }
    } refs;
    EXPECT_EQ(stat->write(engine, 1, refs), "");
    EXPECT_EQ(DrivingControls::mode(engine), DrivingMode::Tilt);
    // The refusal comes back as the return value, and the check after it shows that the mode stays
    // on tilt.
    EXPECT_EQ(stat->write(engine, 7, refs),
              "7 is refused: the driving modes are 0 touch buttons, 1 tilt, 2 steering wheel");
    EXPECT_EQ(DrivingControls::mode(engine), DrivingMode::Tilt);

    // A new engine is a new run: it starts with touch buttons again.
    Engine next;
    EXPECT_EQ(DrivingControls::mode(next), DrivingMode::TouchButtons);
}

}  // namespace
}  // namespace bl
