#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <memory>

#include "hud/GuideArrow.h"
#include "hud/TimeManager.h"
#include "platform/anim/Animator.h"
#include "platform/anim/CutScene.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/WaypointPath.h"
#include "startup/GameClasses.h"

namespace busline {
namespace {

// A level whose route runs 100 m ahead (+z), 60 m to the left (-x; +x is the right of a bus
// facing +z) and back: stop A on the way out, stop B on the way back (nearer the start as the
// crow flies, but later on the route), the finish at the end with its shelter beside it, and
// a boarding cut-scene, not playing. The bus stands at the start, facing +z.
class GuideArrowTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerGameClasses(registry);
        bl::Scene& s = engine.activeScene();
        bl::Object* levels = s.create("Levels");
        s.create("Level 1", levels)->setActive(false);
        level = s.create("Level 2", levels);
        bl::Object* route = s.create("Route", level);
        bl::Registry::attach<bl::WaypointPath>(*route);
        for (glm::vec3 p : {glm::vec3(0, 0, 0), glm::vec3(0, 0, 100), glm::vec3(-60, 0, 100),
                            glm::vec3(-60, 0, 0)})
            s.create("WP", route)->setPosition(p);
        stopA = stop("Stop A", {0, 2, 50});
        stopB = stop("Stop B", {-60, 2, 40});
        finish = s.create("Last Stop", level);
        finish->setTag("Finish");
        finish->setPosition({-60, 1.5f, 5});
        finishTrigger = bl::Registry::attach<bl::BoxCollider>(*finish);
        finishTrigger->setTrigger(true);
        stop("Terminus", {-58, 2, 6});  // the shelter at the last stop
        boarding = s.create("Boarding", level);
        boarding->setActive(false);
        bl::Registry::attach<bl::CutScene>(*boarding);

        bus = s.create("Bus");
        bus->setTag("Player");
        bl::Object* hud = s.create("Guide");
        guide = bl::Registry::attach<GuideArrow>(*hud);
        guide->levels = levels;
        arrow = s.create("Arrow", hud);
        guide->arrow = arrow;
        guide->distanceLabel = bl::Registry::attach<bl::Text>(*s.create("Distance", hud));
        marker = s.create("Route Marker");
        guide->marker = marker;
        panel = s.create("Back", hud);
        guide->panel = panel;
        engine.runFrame(0);
    }
    bl::Object* stop(const char* name, glm::vec3 at) {
        bl::Object* o = engine.activeScene().create(name, level);
        o->setTag("Lock");
        o->setPosition(at);
        bl::Registry::attach<bl::Animator>(*o);
        return o;
    }
    // The bus drove into a stop and out again: the lock went down, then up.
    void serve(bl::Object* s) {
        auto* animator = s->get<bl::Animator>();
        animator->setBool("LockDown", false);
        animator->setBool("LockUp", true);
    }
    std::string frame() {
        engine.runFrame(1.0 / 30);
        return guide->distanceLabel->text;
    }
    // The arrow's turn, clockwise from straight up the screen, degrees.
    float clockwise() const {
        const glm::quat q = arrow->localRotation();
        return -glm::degrees(2 * std::atan2(q.z, q.w));
    }

    bl::Engine engine;
    bl::Registry& registry = engine.addSystem(std::make_unique<bl::Registry>());
    bl::Object* level = nullptr;
    bl::Object* stopA = nullptr;
    bl::Object* stopB = nullptr;
    bl::Object* finish = nullptr;
    bl::Object* boarding = nullptr;
    bl::BoxCollider* finishTrigger = nullptr;
    bl::Object* bus = nullptr;
    bl::Object* arrow = nullptr;
    bl::Object* marker = nullptr;
    bl::Object* panel = nullptr;
    GuideArrow* guide = nullptr;
};

TEST_F(GuideArrowTest, PointsAtTheRoutesNextOpenTargetInRouteOrder) {
    EXPECT_EQ(frame(), "Next stop 50 m");
    EXPECT_NEAR(clockwise(), 0, 0.01) << "straight ahead";
    EXPECT_EQ(marker->position(), glm::vec3(0, 0, 50));

    serve(stopA);
    // Stop B is 72 m away to the front left as the crow flies, 220 m by the road, which runs
    // on ahead first; the finish, nearer, comes after it on the route.
    EXPECT_EQ(frame(), "Next stop 220 m");
    EXPECT_NEAR(clockwise(), 0, 0.01) << "along the road, not through the block";

    serve(stopB);
    EXPECT_EQ(frame(), "Last stop 255 m");
    EXPECT_NEAR(clockwise(), 0, 0.01);
    EXPECT_TRUE(arrow->activeSelf());
    EXPECT_EQ(marker->position(), glm::vec3(-60, 0, 5)) << "the marker stands on the ground there";
    EXPECT_TRUE(marker->activeSelf());

    // Reached: the last stop switches its trigger off, and the guidance goes.
    finishTrigger->setEnabled(false);
    EXPECT_EQ(frame(), "");
    EXPECT_FALSE(arrow->activeSelf());
    EXPECT_FALSE(marker->activeSelf());
}

TEST_F(GuideArrowTest, AStopThatMovesIsTakenWhereItNowLiesOnTheRoute) {
    EXPECT_EQ(frame(), "Next stop 50 m");
    // Stop A goes, in two steps within one frame, to the way back past stop B: B is now next.
    stopA->setPosition({0, 2, 80});
    stopA->setPosition({-60, 2, 20});
    EXPECT_EQ(frame(), "Next stop 220 m") << "stop B, by the road";
    stopA->setPosition({0, 2, 30});
    EXPECT_EQ(frame(), "Next stop 30 m");
}

TEST_F(GuideArrowTest, TheTerminusShelterIsTheLastStopAndAWonLevelNeedsNoGuide) {
    serve(stopA);
    serve(stopB);
    EXPECT_EQ(frame(), "Last stop 255 m") << "the shelter beside the finish is no stop of its own";
    guide->finishName = "Parking bay";
    EXPECT_EQ(frame(), "Parking bay 255 m") << "as a parking level calls it";

    bl::Object* clock = engine.activeScene().create("Timer");
    auto* timer = bl::Registry::attach<TimeManager>(*clock);
    frame();
    timer->isLevelComplete = true;
    EXPECT_EQ(frame(), "") << "won: the finish stays open in the scene, but the run is over";
    EXPECT_FALSE(marker->activeSelf());
    timer->isLevelComplete = false;
    timer->isLevelFailed = true;
    EXPECT_EQ(frame(), "");
}

TEST_F(GuideArrowTest, StandsAsideWhileTheLevelsOwnCutScenePlays) {
    EXPECT_EQ(frame(), "Next stop 50 m");
    boarding->setActive(true);
    EXPECT_EQ(frame(), "");
    EXPECT_FALSE(marker->activeSelf()) << "out of the shot";
    EXPECT_FALSE(panel->activeSelf());
    boarding->setActive(false);
    EXPECT_EQ(frame(), "Next stop 50 m");
}

TEST_F(GuideArrowTest, TheMarkerGivesWayOnceTheBusIsThere) {
    bus->setPosition({0, 0, 40});
    EXPECT_EQ(frame(), "Next stop 10 m");
    EXPECT_FALSE(marker->activeSelf()) << "the bus would stand inside it";
    EXPECT_TRUE(arrow->activeSelf());
    bus->setPosition({0, 0, 30});
    EXPECT_EQ(frame(), "Next stop 20 m");
    EXPECT_TRUE(marker->activeSelf());
}

// A bus standing in stop A a few metres past its middle, as a bus stands at the kerb.
TEST_F(GuideArrowTest, AStopTheBusHasStoodAtWithItsDoorsOpenIsBehindIt) {
    auto* doors = bl::Registry::attach<bl::Animator>(*bus);
    auto* lock = stopA->get<bl::Animator>();
    bus->setPosition({0, 0, 53});
    lock->setBool("LockDown", true);
    EXPECT_EQ(frame(), "Next stop 3 m") << "only driven into, the stop is still to be served";
    EXPECT_NEAR(std::abs(clockwise()), 180, 0.5);

    doors->setBool("open", true);
    EXPECT_EQ(frame(), "Next stop 167 m") << "stood at with the doors open: on to stop B";
    EXPECT_NEAR(clockwise(), 0, 0.5) << "ahead along the road, not back at the shelter";

    // Pulling away, still in the stop: the doors shut, the stop stays served.
    doors->setBool("open", false);
    bus->setPosition({0, 0, 56});
    EXPECT_EQ(frame(), "Next stop 164 m");
    EXPECT_NEAR(clockwise(), 0, 0.5);

    // Doors opened away from any stop (a pick-up's cut-scene) serve no stop.
    lock->setBool("LockDown", false);
    bus->setPosition({-60, 0, 70});
    bus->setRotation(glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)));
    doors->setBool("open", true);
    EXPECT_EQ(frame(), "Next stop 30 m");
}

TEST_F(GuideArrowTest, TurnsWithTheBus) {
    // Turned a quarter to the right (facing +x), stop A is on its left.
    bus->setRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    frame();
    EXPECT_NEAR(clockwise(), -90, 0.01);
    // Driven on past it the same way, it lies on the right.
    bus->setPosition({0, 0, 80});
    frame();
    EXPECT_NEAR(clockwise(), 90, 0.01);
    // Facing back down the route, it is straight ahead again.
    bus->setRotation(glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)));
    frame();
    EXPECT_NEAR(std::abs(clockwise()), 0, 0.01);
}

// Where the bus stands on (or off) the route, and where the arrow points then: along the road
// to the next target, round the corners as they come, however the target lies as the crow
// flies.
TEST_F(GuideArrowTest, FollowsTheRoadRoundTheCornersNotTheStraightLine) {
    struct Case {
        const char* where;
        glm::vec3 at;
        float yaw;  // degrees about y: 0 faces +z, 90 faces +x
        float clockwise;
        const char* label;
    };
    const Case cases[] = {
        // Stop B lies behind on the left (-127 degrees) as the crow flies; the road turns left
        // 15 m ahead: the arrow shows the turn, half left at the road 30 m on.
        {"before the left turn", {0, 0, 85}, 0, -45, "Next stop 135 m"},
        // The top street runs on 30 m to the next corner: straight on, though the stop is
        // down to the left.
        {"on the street across the top", {-30, 0, 100}, -90, 0, "Next stop 90 m"},
        // Round the last corner, stop B is straight down the road.
        {"on the way back", {-60, 0, 90}, 180, 0, "Next stop 50 m"},
        // Out in a field, far from every road, there is only the straight line.
        {"in a field beside the route", {100, 0, 40}, 0, -90, "Next stop 160 m"},
    };
    serve(stopA);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        bus->setPosition(c.at);
        bus->setRotation(glm::angleAxis(glm::radians(c.yaw), glm::vec3(0, 1, 0)));
        EXPECT_EQ(frame(), c.label);
        EXPECT_NEAR(clockwise(), c.clockwise, 0.5);
    }
}

TEST_F(GuideArrowTest, AtACrossingTheRoutePassesAgainTheBusKeepsToThePassBeforeItsTarget) {
    // Another level: up 100 m, left, down, and back right across the first street at z = 50.
    level->setActive(false);
    bl::Scene& s = engine.activeScene();
    bl::Object* loop = s.create("Level 3", guide->levels.get());
    bl::Object* route = s.create("Route", loop);
    bl::Registry::attach<bl::WaypointPath>(*route);
    for (glm::vec3 p : {glm::vec3(0, 0, 0), glm::vec3(0, 0, 100), glm::vec3(-50, 0, 100),
                        glm::vec3(-50, 0, 50), glm::vec3(50, 0, 50)})
        s.create("WP", route)->setPosition(p);
    bl::Object* ahead = s.create("Stop", loop);
    ahead->setTag("Lock");
    ahead->setPosition({0, 2, 80});
    // In the crossing, a little nearer the later pass than the street it drives up.
    bus->setPosition({0.5f, 0, 50.2f});
    EXPECT_EQ(frame(), "Next stop 30 m");
    EXPECT_NEAR(clockwise(), 0, 2) << "on up the street, not along the later pass";
}

TEST_F(GuideArrowTest, SwitchedOffWithTheControlsItTakesItsMarkerAlong) {
    EXPECT_EQ(frame(), "Next stop 50 m");
    ASSERT_TRUE(marker->activeSelf());
    guide->object().setActive(false);
    frame();
    EXPECT_FALSE(marker->activeSelf()) << "no column of light over the closing cut-scene";
    guide->object().setActive(true);
    EXPECT_EQ(frame(), "Next stop 50 m");
    EXPECT_TRUE(marker->activeSelf());
}

TEST_F(GuideArrowTest, HidesWithoutABusOrALevel) {
    bus->setActive(false);
    EXPECT_EQ(frame(), "");
    EXPECT_FALSE(arrow->activeSelf());
    bus->setActive(true);
    EXPECT_EQ(frame(), "Next stop 50 m");
    level->setActive(false);
    EXPECT_EQ(frame(), "") << "no level is being played";
}

}  // namespace
}  // namespace busline
