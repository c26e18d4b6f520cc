/*
 * Checks gates, animator zones, walkers and a scrolling texture in a bare scene, without a level
 * around them. Trigger rules are tested by calling the component's handlers directly with the bus
 * or the car, which differ in their tags; moving things are tested by running frames of 1/60 s and
 * comparing positions with speed times time. Components that need their fields at start-up are
 * built through Street::make, which fills them while the object is inactive.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"
#include "rules/Animationtexture.h"
#include "rules/FollowWay.h"
#include "rules/GateTrigger.h"
#include "rules/GateUpDown.h"
#include "rules/TriggerSelfAnimators.h"
#include "rules/pathFollower.h"
#include "startup/GameClasses.h"

namespace busline {
namespace {

// An empty live scene with a bus and a stranger to drive through triggers.
struct Street {
    Street() {
        // The game classes are registered before the scene exists, so that components can be
        // attached to whatever is created in it.
        registerGameClasses(engine.addSystem(std::make_unique<bl::Registry>()));
        engine.setActiveScene(std::make_unique<bl::Scene>(engine, "Street", 9));
        bus = scene().create("Bus");
        bus->setTag("Player");
        car = scene().create("Car");
        car->setTag("Traffic");
    }
    bl::Scene& scene() { return engine.activeScene(); }
    // Waypoints lie at height 0, so a path is flat and its lengths can be worked out from x and z
    // alone.
    bl::Object* point(float x, float z) {
        bl::Object* p = scene().create("Waypoint");
        p->setPosition({x, 0, z});
        return p;
    }
    // Fills the fields of a new component before its object becomes active, as a scene file does.
    template <class T, class Init>
    T* make(bl::Object& o, Init init) {
        // The earlier state is restored at the end, so an object that was inactive stays so and
        // the test decides when it starts.
        const bool wasActive = o.activeSelf();
        o.setActive(false);
        T* t = bl::Registry::attach<T>(o);
        init(*t);
        o.setActive(wasActive);
        return t;
    }
    // At the default step 60 frames make one second, and a speed of 5 moves a walker 5/60, about
    // 0.083 units, in a frame.
    void frames(int n, double dt = 1.0 / 60) {
        for (int i = 0; i < n; ++i)
            engine.runFrame(dt);
    }

    bl::Engine engine;
    bl::Object* bus = nullptr;
    bl::Object* car = nullptr;
};

// Triggers are counted rather than read as flags, so a second firing would show. The car leaves
// after the bus, and the count for closing still stands at 1.
TEST(Gates, OpenForTheBusAndCloseBehindIt) {
    Street s;
    bl::Object* gate = s.scene().create("Gate");
    auto* animator = gate->add<bl::Animator>();
    auto* trigger = bl::Registry::attach<GateTrigger>(*gate);
    trigger->gateAnimator = animator->handle<bl::Animator>();
    trigger->onTriggerEntered(*s.car);
    EXPECT_EQ(animator->triggerCount("Open"), 0);
    trigger->onTriggerEntered(*s.bus);
    EXPECT_EQ(animator->triggerCount("Open"), 1);
    EXPECT_EQ(animator->triggerCount("Close"), 0);
    trigger->onTriggerLeft(*s.bus);
    trigger->onTriggerLeft(*s.car);
    EXPECT_EQ(animator->triggerCount("Close"), 1);
}

// Here the animator gets two flags that must be opposite. The car leaving while the bus is inside
// must not lower the barrier.
TEST(Gates, BarrierGoesUpWhileTheBusIsInsideAndEndsDown) {
    Street s;
    bl::Object* barrier = s.scene().create("Barrier");
    auto* animator = barrier->add<bl::Animator>();
    auto* gate = bl::Registry::attach<GateUpDown>(*barrier);
    gate->animator = animator->handle<bl::Animator>();
    gate->onTriggerEntered(*s.bus);
    EXPECT_TRUE(animator->getBool("up"));
    EXPECT_FALSE(animator->getBool("down"));
    gate->onTriggerLeft(*s.car);
    EXPECT_TRUE(animator->getBool("up"));
    gate->onTriggerLeft(*s.bus);
    EXPECT_FALSE(animator->getBool("up"));
    EXPECT_TRUE(animator->getBool("down"));
}

// The first case switches the animators themselves on and off; the other two leave that alone and
// set a named flag, once under another name to show that the name is taken from the field.
TEST(TriggerSelfAnimatorsTest, SwitchesEveryListedAnimatorBothWays) {
    struct Case {
        bool useEnableDisable;
        const char* parameter;
    } cases[] = {{true, "IsActive"}, {false, "IsActive"}, {false, "Splash"}};
    for (const Case& c : cases) {
        Street s;
        bl::Object* zone = s.scene().create("Fountain Zone");
        auto* box = zone->add<bl::BoxCollider>();
        auto* t = s.make<TriggerSelfAnimators>(*zone, [&](TriggerSelfAnimators& x) {
            x.useEnableDisable = c.useEnableDisable;
            x.animationParameter = c.parameter;
            for (int i = 0; i < 2; ++i) {
                auto* a = s.scene().create("Prop")->add<bl::Animator>();
                // Starts disabled so that the enabling case has something to change.
                a->setEnabled(false);
                x.animators.push_back(a->handle<bl::Animator>());
            }
            x.animators.emplace_back();  // a missing entry is skipped
        });
        // The test never sets this on the box; the component does it.
        EXPECT_TRUE(box->isTrigger());
        // Reads whichever thing the case switches. Below, "neither" is tested with || and "both"
        // with &&, so one animator lagging behind the other fails either way.
        auto state = [&](size_t i) {
            const bl::Animator& a = *t->animators[i];
            return c.useEnableDisable ? a.enabled() : a.getBool(c.parameter);
        };
        t->onTriggerEntered(*s.car);
        EXPECT_FALSE(state(0) || state(1)) << c.parameter;
        t->onTriggerEntered(*s.bus);
        EXPECT_TRUE(state(0) && state(1)) << c.parameter;
        t->onTriggerLeft(*s.car);
        EXPECT_TRUE(state(0) && state(1)) << c.parameter;
        t->onTriggerLeft(*s.bus);
        EXPECT_FALSE(state(0) || state(1)) << c.parameter;
    }
}

TEST(TriggerSelfAnimatorsTest, WithoutAnimatorsWarnsOnceAndIgnoresEveryone) {
    Street s;
    bl::Object* zone = s.scene().create("Empty Zone");
    auto* t = bl::Registry::attach<TriggerSelfAnimators>(*zone);
    // Makes the car the one that counts, so both calls get past the tag check and reach the empty
    // list. The warning still appears only once.
    t->triggerTag = "Traffic";
    t->onTriggerEntered(*s.car);
    t->onTriggerLeft(*s.car);
    EXPECT_EQ(s.engine.log().count("No Animators assigned on Empty Zone"), 1u);
}

TEST(FollowWayTest, WalksAtItsSpeedWithoutOvershootingAndStopsAtTheEnd) {
    Street s;
    bl::Object* walker = s.scene().create("Walker");
    auto* w = s.make<FollowWay>(*walker, [&](FollowWay& f) {
        f.waypoints = {s.point(0, 1), s.point(0, 2)};
    });
    s.frames(1);
    EXPECT_NEAR(walker->position().z, 5.0f / 60, 1e-4);
    float last = walker->position().z;
    // With the frame before, 61 frames at 5/60 could cover about 5 units, far more than the 2
    // units of path, so the walker has surely arrived. Each frame is checked for a step longer
    // than the speed allows and for passing the last waypoint.
    for (int i = 0; i < 60; ++i) {
        s.frames(1);
        const float z = walker->position().z;
        EXPECT_LE(z - last, 5.0f / 60 + 1e-4f);
        EXPECT_LE(z, 2.0f + 1e-5f);
        last = z;
    }
    // Within the threshold of the last waypoint counts as there.
    EXPECT_NEAR(walker->position().z, 2.0f, 0.1f);
    // One past the last of the two waypoints, which marks the path as finished.
    EXPECT_EQ(w->waypointIndex(), 2);
    // Facing the way it walked (+z), up to the blend.
    EXPECT_GT((walker->rotation() * glm::vec3(0, 0, 1)).z, 0.9f);
    // The message comes again in each frame after the end, so the test counts how many are added,
    // not the total.
    const size_t before = s.engine.log().count("Path completed!");
    const float stoppedAt = walker->position().z;
    s.frames(3);
    EXPECT_EQ(s.engine.log().count("Path completed!"), before + 3);
    EXPECT_FLOAT_EQ(walker->position().z, stoppedAt);
}

TEST(FollowWayTest, LoopHeadsStraightBackToTheFirstWaypoint) {
    Street s;
    bl::Object* walker = s.scene().create("Walker");
    auto* w = s.make<FollowWay>(*walker, [&](FollowWay& f) {
        f.waypoints = {s.point(0, 1), s.point(1, 1)};
        f.loop = true;
    });
    // Up to (0, 1), across to (1, 1), then back along the same row to (0, 1).
    bool wentBack = false;
    for (int i = 0; i < 60 && !wentBack; ++i) {
        const glm::vec3 before = walker->position();
        s.frames(1);
        const glm::vec3 d = walker->position() - before;
        // Index 0 alone is not enough, since the walker also starts out towards the first
        // waypoint; moving to smaller x happens only on the way back from (1, 1). The first such
        // step must be a full one along the row, with no drift in z.
        if (w->waypointIndex() == 0 && d.x < 0) {
            wentBack = true;
            EXPECT_NEAR(d.x, -5.0f / 60, 1e-4);
            EXPECT_NEAR(d.z, 0, 0.01);
        }
    }
    EXPECT_TRUE(wentBack);
    EXPECT_EQ(s.engine.log().count("Path completed!"), 0u);
}

TEST(FollowWayTest, WithoutWaypointsLogsOnceAndSwitchesOff) {
    Street s;
    auto* w = bl::Registry::attach<FollowWay>(*s.scene().create("Walker"));
    s.frames(3);
    EXPECT_EQ(s.engine.log().count("No waypoints assigned to the PathFollower."), 1u);
    // The component disables itself, which is why three frames give a single message.
    EXPECT_FALSE(w->enabled());
}

// A looping walker whose path is emptied while it walks stands where it is and says so once.
TEST(FollowWayTest, AnEmptiedLoopStandsStillAndLogsOnce) {
    Street s;
    bl::Object* walker = s.scene().create("Walker");
    auto* w = s.make<FollowWay>(*walker, [&](FollowWay& f) {
        f.waypoints = {s.point(0, 1), s.point(1, 1)};
        f.loop = true;
    });
    // Ten frames cover about 0.83 units, so the walker is still short of the first waypoint when
    // the list is emptied.
    s.frames(10);
    w->waypoints.clear();
    const glm::vec3 at = walker->position();
    s.frames(30);
    EXPECT_EQ(walker->position(), at);
    EXPECT_EQ(s.engine.log().count("The PathFollower's waypoints were emptied: it stops."), 1u);
    // Unlike a walker that starts with no waypoints, this one stays enabled, so later frames still
    // meet the empty list and must neither move it nor log again.
    EXPECT_TRUE(w->enabled());
}

// The path from the origin is 3 units long and the walker covers 2/60 of a unit in a frame. After
// 41 frames it has gone about 1.37 units and heads for the second waypoint; after 101 it could
// have gone 3.37, so it has arrived. Only then does the seated passenger appear.
TEST(PathFollowerTest, BoardingWalkerTakesEachWaypointThenSitsDownAndVanishes) {
    Street s;
    bl::Object* seated = s.scene().create("Seated");
    seated->setActive(false);
    bl::Object* walker = s.scene().create("Passenger");
    walker->setActive(false);
    auto* p = s.make<pathFollower>(*walker, [&](pathFollower& f) {
        f.Speed = 2;
        f.Speed1 = 4;
        f.Distance = 0.05f;
        f.Way = {s.point(1, 0), s.point(1, 1), s.point(2, 1)};
        f.sittingPassengers = {seated};
    });
    // The walker was built inactive and make left it so; walking begins here.
    walker->setActive(true);
    s.frames(1);
    EXPECT_EQ(p->count, 0);
    s.frames(40);  // 1.3 units walked: past the first waypoint
    EXPECT_EQ(p->count, 1);
    EXPECT_TRUE(walker->activeSelf());
    EXPECT_FALSE(seated->activeSelf());
    s.frames(60);
    EXPECT_FALSE(walker->activeSelf());
    EXPECT_TRUE(seated->activeSelf());
    EXPECT_NEAR(walker->position().x, 2.0f, 0.05f);
}

// The reverse of boarding: the seat empties in the first frame, not on arrival. The single unit of
// path takes about 20 frames at speed 3, so 31 are enough, and arriving must not fill the seat
// again.
TEST(PathFollowerTest, WalkOutOfTheBusEmptiesTheSeatsAtOnceAndVanishesAtTheEnd) {
    Street s;
    bl::Object* seated = s.scene().create("Seated");
    bl::Object* walker = s.scene().create("Leaving");
    s.make<pathFollower>(*walker, [&](pathFollower& f) {
        f.Speed = 3;
        f.Distance = 0.1f;
        f.exitBus = true;
        f.Way = {s.point(0, 1)};
        f.sittingPassengers = {seated};
    });
    s.frames(1);
    EXPECT_FALSE(seated->activeSelf());
    EXPECT_TRUE(walker->activeSelf());
    s.frames(30);
    EXPECT_FALSE(walker->activeSelf());
    EXPECT_FALSE(seated->activeSelf());
}

// Two buses that may be the one standing at the stop; the second one's doors open.
TEST(PathFollowerTest, AWalkerWithDoorsWaitsWhereItStandsUntilOneOpensThenWalksOnRegardless) {
    Street s;
    // Neither animator has its "open" flag set at first. Only the second is opened later, so the
    // walker has to look through the whole list and not just at the first entry.
    auto* idle = bl::Registry::attach<bl::Animator>(*s.scene().create("Garage Bus"));
    auto* doors = bl::Registry::attach<bl::Animator>(*s.bus);
    bl::Object* seated = s.scene().create("Seated");
    seated->setActive(false);
    bl::Object* walker = s.scene().create("Passenger");
    walker->setPosition({0, 0, 0});
    auto* p = s.make<pathFollower>(*walker, [&](pathFollower& f) {
        f.Speed = 2;
        f.Distance = 0.05f;
        f.Way = {s.point(0, 2)};
        f.sittingPassengers = {seated};
        f.doors = {idle, doors};
    });
    // Two seconds at speed 2 would be 4 units, twice the path, so standing at the origin can only
    // mean waiting.
    s.frames(120);
    EXPECT_EQ(walker->position(), glm::vec3(0, 0, 0)) << "the doors are shut: it waits";
    EXPECT_TRUE(walker->activeSelf());

    doors->setBool("open", true);
    s.frames(30);
    EXPECT_NEAR(walker->position().z, 1.0f, 0.05f) << "off at its speed once they open";
    // Shut again halfway along the 2 units. The remaining unit takes 30 frames, and 40 are run.
    doors->setBool("open", false);
    s.frames(40);
    EXPECT_FALSE(walker->activeSelf()) << "a walker on its way boards though the doors shut";
    EXPECT_TRUE(seated->activeSelf());
    EXPECT_EQ(p->count, 0);
}

// The offset moves by -0.5 a second and is not wrapped: after two seconds of running time it reads
// -1.0. Frames at time scale 0 add nothing.
TEST(AnimationtextureTest, ScrollsHalfAWidthASecondAndStandsStillWhenTimeStops) {
    Street s;
    bl::Object* screen = s.scene().create("Screen");
    auto* renderer = screen->add<bl::MeshRenderer>();
    auto* a = bl::Registry::attach<Animationtexture>(*screen);
    s.frames(60);
    EXPECT_NEAR(a->uvOffset.x, -0.5f, 1e-4);
    EXPECT_FLOAT_EQ(a->uvOffset.y, 0);
    EXPECT_EQ(renderer->textureOffset, a->uvOffset);
    s.engine.setTimeScale(0);
    s.frames(60);
    EXPECT_NEAR(a->uvOffset.x, -0.5f, 1e-4);
    s.engine.setTimeScale(1);
    // A disabled renderer keeps the offset it had; the component still counts on.
    renderer->setEnabled(false);
    s.frames(60);
    EXPECT_NEAR(a->uvOffset.x, -1.0f, 1e-4);
    EXPECT_NEAR(renderer->textureOffset.x, -0.5f, 1e-4);
}

}  // namespace
}  // namespace busline
