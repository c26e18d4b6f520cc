#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "rules/BackOnRoad.h"
#include "rules/CheckPoint.h"
#include "startup/GameClasses.h"
#include "support/SceneBuilder.h"

namespace busline {
namespace {

using testing::SceneBuilder;

// A bus on a wide flat ground inside a 200 m square world, with its driving controls, the fade
// and the notice, and a checkpoint the bus can be sent through.
struct Drive : SceneBuilder {
    Drive() {
        registerGameClasses(engine.addSystem(std::make_unique<bl::Registry>()));
        auto scene = std::make_unique<bl::Scene>(engine, "Level", 0);
        s = scene.get();
        bl::Object* ground = s->create("Ground");
        ground->setLocalPosition({0, -0.5f, 0});
        add<bl::BoxCollider>(ground)->setSize({1000, 1, 1000});
        controls = s->create("Controls");
        fade = inactive("Fade");
        notice = inactive("Notice");
        bus = tagged("Bus", "Player");
        bus->setLocalPosition({0, 1.5f, 0});
        add<bl::BoxCollider>(bus)->setSize({2.5f, 2.8f, 12});
        body = add<bl::RigidBody>(bus);
        body->mass = 12000;
        back = add<BackOnRoad>(bus);
        back->worldMin = {-100, -5, -100};
        back->worldMax = {100, 500, 100};
        back->drivingControls = controls;
        back->fade = fade;
        back->notice = notice;
        back->noticeLabel = label("Notice Label", notice);
        checkpoint = s->create("Checkpoint");
        checkpoint->setLocalPosition({30, 0, 40});
        add<CheckPoint>(checkpoint);
        engine.setActiveScene(std::move(scene));
        run(0.5);
    }
    void run(double seconds) {
        for (double left = seconds; left > 1e-9; left -= 1.0 / 50)
            engine.runFrame(left < 1.0 / 50 ? left : 1.0 / 50);
    }
    // Sets the bus through the checkpoint, as a trigger would report it.
    void passCheckpoint(glm::vec3 at) {
        bus->setPosition(at);
        bus->sendTriggerEntered(*checkpoint);
    }
    void lay(float degreesAboutZ) {
        bus->setRotation(glm::angleAxis(glm::radians(degreesAboutZ), glm::vec3(0, 0, 1)));
    }
    std::string said() const { return back->noticeLabel->text; }
    bool shown(bl::Object* o) const { return o->activeInHierarchy(); }

    bl::Engine engine;
    bl::Object* controls = nullptr;
    bl::Object* fade = nullptr;
    bl::Object* notice = nullptr;
    bl::Object* bus = nullptr;
    bl::Object* checkpoint = nullptr;
    bl::RigidBody* body = nullptr;
    BackOnRoad* back = nullptr;
};

// Out of the world, under the ground or lying on its side: the screen fades, the bus stands
// still and upright where it passed the checkpoint, and the notice says why.
TEST(BackOnRoad, PutsTheBusBackAtTheLastCheckpoint) {
    struct Case {
        const char* name;
        glm::vec3 to;
        float roll;
        const char* notice;
    } cases[] = {{"out past the east edge", {130, 1, 0}, 0, "Wrong way"},
                 {"out past the south edge", {0, 1, -101}, 0, "Wrong way"},
                 {"under the ground", {10, -8, 10}, 0, "Back on the road"},
                 {"on its side", {10, 1.5f, 10}, 90, "Back on the road"},
                 {"on its roof", {10, 3, 10}, 180, "Back on the road"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Drive d;
        d.passCheckpoint({30, 1, 40});
        d.run(0.5);
        d.bus->setPosition(c.to);
        d.lay(c.roll);
        d.body->setVelocity({0, -40, 25});
        d.run(c.roll != 0 ? BackOnRoad::tippedSeconds + 0.1 : 0.05);
        EXPECT_TRUE(d.shown(d.fade)) << "the fade comes first";
        EXPECT_FALSE(d.shown(d.notice));
        d.run(BackOnRoad::fadeSeconds);
        EXPECT_NEAR(d.bus->position().x, 30, 0.05);
        EXPECT_NEAR(d.bus->position().z, 40, 0.05);
        EXPECT_GT(d.bus->up().y, 0.99f);
        EXPECT_LT(glm::length(d.body->velocity()), 0.5f);
        EXPECT_TRUE(d.shown(d.notice));
        EXPECT_EQ(d.said(), c.notice);
        d.run(BackOnRoad::fadeSeconds + 0.05);
        EXPECT_FALSE(d.shown(d.fade));
        d.run(BackOnRoad::noticeSeconds);
        EXPECT_FALSE(d.shown(d.notice));
        EXPECT_NEAR(d.bus->position().x, 30, 0.05) << "put back once, and it stays";
    }
}

// Without a checkpoint passed the bus goes back where the level set it.
TEST(BackOnRoad, WithoutACheckpointTheLevelStartIsTheWayBack) {
    Drive d;
    d.bus->setPosition({250, 1, 0});
    d.run(BackOnRoad::fadeSeconds + 0.1);
    EXPECT_NEAR(d.bus->position().x, 0, 0.05);
    EXPECT_EQ(d.said(), "Wrong way");
}

// Two wheels off the ground for a moment is driving; only a bus that stays on its side is put
// back.
TEST(BackOnRoad, AMomentaryTiltIsLeftAlone) {
    Drive d;
    d.bus->setPosition({10, 1.5f, 10});
    d.lay(90);
    d.run(BackOnRoad::tippedSeconds - 0.3);
    d.lay(0);
    d.run(0.1);
    d.lay(90);
    d.run(BackOnRoad::tippedSeconds - 0.3);
    EXPECT_FALSE(d.shown(d.fade));
    EXPECT_FALSE(d.shown(d.notice));
    d.lay(25);  // a steep bank
    d.run(3);
    EXPECT_FALSE(d.shown(d.fade));
}

// With the driving controls away (a cut-scene, a point holding the bus) nothing is put back;
// a hidden bus (a fail zone took it) is not watched at all.
TEST(BackOnRoad, CutScenesAndAHiddenBusAreLeftAlone) {
    Drive d;
    d.controls->setActive(false);
    d.bus->setPosition({300, -20, 0});
    d.run(1);
    EXPECT_FALSE(d.shown(d.fade));
    EXPECT_NEAR(d.bus->position().x, 300, 0.05);

    Drive hidden;
    hidden.bus->setPosition({300, 1, 0});
    hidden.bus->setActive(false);
    hidden.run(1);
    EXPECT_FALSE(hidden.shown(hidden.fade));
    EXPECT_NEAR(hidden.bus->position().x, 300, 0.05);
}

// A point along an off-road track puts the bus back on the track itself, facing along it,
// wherever on the point the bus drove through.
TEST(BackOnRoad, ATrackPointPutsTheBusOnTheTrackFacingAlongIt) {
    Drive d;
    bl::Object* point = d.tagged("Track Point 3", "Track Point");
    point->setLocalPosition({-40, 2, 55});
    point->setLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    d.passCheckpoint({30, 1, 40});
    d.bus->setPosition({-42, 1, 58});
    d.bus->sendTriggerEntered(*point);
    d.bus->setPosition({0, -30, 0});
    d.run(BackOnRoad::fadeSeconds + 0.1);
    EXPECT_NEAR(d.bus->position().x, -40, 0.05);
    EXPECT_NEAR(d.bus->position().z, 55, 0.05);
    EXPECT_NEAR(d.bus->forward().x, 1, 1e-3) << "facing along the track";
}

// Where the controls come back after a cut-scene is the new way back (an off-road pick-up
// sets the bus at its spot along the track).
TEST(BackOnRoad, TheBusGoesBackWhereTheControlsCameBack) {
    Drive d;
    d.controls->setActive(false);
    d.bus->setPosition({-60, 1, 70});
    d.run(0.5);
    d.controls->setActive(true);
    d.run(0.5);
    d.bus->setPosition({0, -30, 0});
    d.run(BackOnRoad::fadeSeconds + 0.1);
    EXPECT_NEAR(d.bus->position().x, -60, 0.05);
    EXPECT_NEAR(d.bus->position().z, 70, 0.05);
}

}  // namespace
}  // namespace busline
