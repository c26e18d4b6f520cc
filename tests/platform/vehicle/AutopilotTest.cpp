/*
 * Lets an Autopilot drive the simulated bus along waypoint paths and checks where it goes, how
 * fast, and when it reports waiting, finished or stuck. Each test builds its own BusScene, lays a
 * path, attaches the pilot and then steps the engine frame by frame. The conditions handed to
 * runUntil often double as samplers, collecting extremes that are checked after the drive.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "BusScene.h"
#include "platform/vehicle/Autopilot.h"

namespace bl {
namespace {

using testing::BusScene;
using testing::kFrame;

// An L-shaped route: 80 m ahead, then right (+x) for 70 m, with a stop on the second leg.
struct LRoute : BusScene {
    LRoute() : BusScene({0, 0, 0}) {
        route = path("Route", {{0, 0, 0}, {0, 0, 80}, {30, 0, 80}, {70, 0, 80}});
        // The third waypoint, at (30, 0, 80), 30 m past the corner.
        stop = route->children()[2].get();
        stop->add<Waypoint>()->stopSeconds = 5;
        pilot = bus->add<Autopilot>();
        pilot->pathName = "Route";
        // The test's own copy of the line, to measure the bus against; taken once the waypoints
        // are in place.
        shape = WaypointPath::routeOf(*route).shape;
    }
    // Finds the nearest place on the route, searching its whole length, and measures to it on the
    // ground: the route lies at y = 0, so the bus's height is zeroed first.
    float offPath() const {
        return glm::distance(shape.at(shape.project(bus->position(), 0, shape.length())),
                             bus->position() * glm::vec3(1, 0, 1));
    }

    Object* route = nullptr;
    Object* stop = nullptr;
    Autopilot* pilot = nullptr;
    Polyline shape;
};

TEST(AutopilotTest, DrivesTheRouteStopsAtTheStopAndFinishesAtTheEnd) {
    LRoute s;
    float worstOffPath = 0;
    float cornerSpeed = 0;
    // -1 means not seen yet, so that only the first wait is timed.
    double waitBegan = -1;
    double waitEnded = -1;
    float stopMiss = -1;
    for (double t = 0; t < 120 && !s.pilot->finished(); t += kFrame) {
        s.engine.runFrame(kFrame);
        worstOffPath = std::max(worstOffPath, s.offPath());
        if (glm::distance(s.bus->position(), glm::vec3(0, 0, 80)) < 4) {
            cornerSpeed = std::max(cornerSpeed, s.vehicle->speedKmh());
        }
        if (s.pilot->waiting() && waitBegan < 0) {
            waitBegan = t;
            stopMiss = glm::distance(s.bus->position() * glm::vec3(1, 0, 1), s.stop->position());
            EXPECT_LT(s.vehicle->speedKmh(), 1.0f);
        }
        if (!s.pilot->waiting() && waitBegan >= 0 && waitEnded < 0) waitEnded = t;
    }
    ASSERT_TRUE(s.pilot->finished());
    ASSERT_GE(waitBegan, 0);
    EXPECT_LT(stopMiss, Autopilot::kStopRadius);
    // The tolerance is three frames of 1/30 s, since both ends of the wait are only seen at frame
    // steps.
    EXPECT_NEAR(waitEnded - waitBegan, 5.0, 0.1);
    EXPECT_LT(worstOffPath, 3.0f);
    // The bus has to slow for the corner but not crawl round it.
    EXPECT_GT(cornerSpeed, 5.0f);
    EXPECT_LT(cornerSpeed, 25.0f);

    const glm::vec3 end = s.bus->position();
    EXPECT_LT(glm::distance(end * glm::vec3(1, 0, 1), glm::vec3(70, 0, 80)),
              Autopilot::kStopRadius);
    s.run(5);  // and stays there
    EXPECT_LT(glm::distance(s.bus->position(), end), 0.05f);
    EXPECT_FALSE(s.pilot->stuck());
}

TEST(AutopilotTest, WaitsAtAStopWhileTheEngineIsOffThenGoesOn) {
    LRoute s;
    // runUntil gives -1 when time runs out, so 0 or more means that the wait came.
    ASSERT_GE(s.runUntil([&] { return s.pilot->waiting(); }, 60), 0);
    s.vehicle->KillEngine();  // as the game does at a stop
    const glm::vec3 at = s.bus->position();
    s.run(12);  // well past the stop's five seconds
    EXPECT_LT(glm::distance(s.bus->position(), at), 0.05f);
    EXPECT_FALSE(s.pilot->stuck());
    s.vehicle->StartEngine();
    EXPECT_GE(s.runUntil([&] { return s.pilot->finished(); }, 60), 0);
}

TEST(AutopilotTest, KeepsToItsCruiseSpeedAndTheLimits) {
    BusScene s({0, 0, -5});
    Object* route = s.path("Road", {{0, 0, 0}, {0, 0, 200}, {0, 0, 400}, {0, 0, 600}});
    // A limit holds from its waypoint onwards: 20 km/h between z = 200 and 400, then 60.
    route->children()[1]->add<Waypoint>()->speedLimitKmh = 20;
    route->children()[2]->add<Waypoint>()->speedLimitKmh = 60;
    auto* pilot = s.bus->add<Autopilot>();
    pilot->path = route->handle();
    pilot->cruiseSpeedKmh = 50;
    float fastestFirst = 0;
    float fastestLimited = 0;
    float fastestLast = 0;
    s.runUntil(
        [&] {
            const float z = s.bus->position().z;
            const float kmh = s.vehicle->speedKmh();
            if (z < 190) fastestFirst = std::max(fastestFirst, kmh);
            // A maximum taken from just past z = 200 requires the bus to have slowed before the
            // waypoint, not after it. The stretch from 395 to 420, around the change of limit,
            // counts for neither leg.
            if (z > 200 && z < 395) fastestLimited = std::max(fastestLimited, kmh);
            if (z > 420 && z < 560) fastestLast = std::max(fastestLast, kmh);
            return pilot->finished();
        },
        200);
    EXPECT_TRUE(pilot->finished());
    EXPECT_NEAR(fastestFirst, 50, 3);
    EXPECT_NEAR(fastestLimited, 20, 2);
    EXPECT_NEAR(fastestLast, 50, 3);  // a limit above the cruise speed changes nothing
}

TEST(AutopilotTest, ReportsStuckAfterTwentySecondsAgainstAWall) {
    BusScene s({0, 0, -5});
    Object* route = s.path("Route", {{0, 0, 0}, {0, 0, 200}});
    Object* wall = s.engine.activeScene().create("Wall");
    // One metre deep, so its near face is at z = 39.5. The bus's front is 6 m ahead of its origin.
    wall->setLocalPosition({0, 2, 40});
    wall->add<BoxCollider>()->setSize({20, 4, 1});
    auto* pilot = s.bus->add<Autopilot>();
    pilot->path = route->handle();

    // Time of the last progress: the bus is up against the wall.
    const double pinned = s.runUntil([&] { return s.bus->position().z + 6 > 39; }, 60);
    ASSERT_GE(pinned, 0);
    // 15 s, then 25 s in all, bracket the twenty seconds after which the pilot must report.
    s.run(15);
    EXPECT_FALSE(pilot->stuck());
    s.run(10);
    EXPECT_TRUE(pilot->stuck());
    EXPECT_FALSE(pilot->finished());
}

// A parking manoeuvre: ahead past the bay, a halt, then backwards into it, with the legs on
// either side of the change of direction lying on one another, and one bent backwards leg.
TEST(AutopilotTest, BacksIntoABayAfterDrivingPastIt) {
    struct Case {
        const char* name;
        std::vector<glm::vec3> points;
        glm::vec3 bay;
    } cases[] = {
        {"straight back", {{0, 0, 0}, {0, 0, 40}, {0, 0, 12}}, {0, 0, 12}},
        {"back round a bend",
         {{0, 0, 0}, {0, 0, 40}, {0, 0, 28}, {6, 0, 14}, {6, 0, 8}},
         {6, 0, 8}},
    };
    for (const auto& c : cases) {
        BusScene s({0, 0, -5});
        Object* route = s.path("Route", c.points);
        // The flag belongs to the leg that leaves a waypoint: point 0 goes without, so the first
        // leg, out to z = 40, is driven ahead, and the legs from there on backwards.
        for (size_t i = 1; i < c.points.size(); ++i)
            route->children()[i]->add<Waypoint>()->reverse = true;
        auto* pilot = s.bus->add<Autopilot>();
        pilot->path = route->handle();
        float furthest = 0;
        bool backwards = false;
        s.runUntil(
            [&] {
                furthest = std::max(furthest, s.bus->position().z);
                backwards = backwards || s.vehicle->forwardSpeed() < -0.5f;
                // Being stuck ends the run too, so a failing case does not use up the 180 s.
                return pilot->finished() || pilot->stuck();
            },
            180);
        EXPECT_TRUE(pilot->finished()) << c.name;
        EXPECT_TRUE(backwards) << c.name;
        EXPECT_GT(furthest, 35) << c.name << ": drove past the bay first";
        EXPECT_LT(glm::distance(s.bus->position() * glm::vec3(1, 0, 1), c.bay), 1.5f) << c.name;
        // Within about 18 degrees of straight ahead, which rules out a bus that turned round and
        // drove in nose first.
        EXPECT_GT(s.bus->forward().z, 0.95f) << c.name << ": still facing ahead";
    }
}

TEST(AutopilotTest, LetsGoOfTheBusWhenSwitchedOff) {
    LRoute s;
    s.run(5);
    ASSERT_GT(s.vehicle->speedKmh(), 10.0f);
    s.pilot->active = false;
    // Given once and expected to last the four seconds; a pilot still steering the bus would
    // replace it with its own input.
    s.vehicle->setInput(0, 1, 0, 0);  // the player takes over and brakes
    s.run(4);
    EXPECT_LT(s.vehicle->speedKmh(), 0.5f);
}

}  // namespace
}  // namespace bl
