/*
 * Sends trigger messages by hand to a bus in a running city level and checks what happens to
 * flags, panels, positions, drag and saved cash as simulated time passes. The base fixture brings
 * the level to the driving state and holds the level and the bus; derived fixtures add a finish
 * zone or a pick-up point. Their SetUp runs the base one first, because that is what fills the bus
 * pointer. Once the level is driving, time moves only when a test calls l.run, so a delay can be
 * checked just before and just after it falls due.
 */
#include <gtest/gtest.h>

#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/store/KeyStore.h"
#include "rules/CheckPoint.h"
#include "rules/PickUpPassenger.h"
#include "rules/StreetPeopleTrigger.h"
#include "support/ModeLevel.h"
#include "support/SceneBuilder.h"

namespace busline {
namespace {

using testing::CityLevel;

// A level already handed over, with its bus driving.
class CityRulesTest : public ::testing::Test {
protected:
    // The level number is fixed when the level is built, so a fixture for another level passes its
    // own. Numbers count from zero: 11 is the twelfth level.
    explicit CityRulesTest(int level = 3) : l(level) {}
    void SetUp() override {
        l.start();
        l.city->Skip();
        l.city->EngineStartBtn();
        l.run(3.1);
        // Taken after the start sequence has run; enter, leave and the two readers below go
        // through this pointer, so none of them works before this line.
        bus = l.city->player.get();
    }
    bl::Object* trigger(const std::string& name, const std::string& tag = "Untagged") {
        return testing::SceneBuilder(&l.engine.activeScene()).tagged(name, tag);
    }
    // Both sides hear of the touch, the object first and then the bus, because the rule can sit on
    // either: a checkpoint carries its own component, while an arrow here is only a tagged object.
    void enter(bl::Object* t) {
        t->sendTriggerEntered(*bus);
        bus->sendTriggerEntered(*t);
    }
    void leave(bl::Object* t) {
        t->sendTriggerLeft(*bus);
        bus->sendTriggerLeft(*t);
    }
    float drag() const { return bus->get<bl::RigidBody>()->drag; }
    bool engineRunning() const { return l.vehicle(bus)->engineRunning; }

    CityLevel l;
    bl::Object* bus = nullptr;
};

TEST_F(CityRulesTest, ArrowsVanishWhenTouched) {
    // A handle rather than a pointer, because it turns false once the object is destroyed and can
    // still be tested then.
    bl::ObjectHandle arrow = trigger("Arrow", "arrow");
    enter(arrow.get());
    l.run(0.1);
    EXPECT_FALSE(arrow);
}

TEST_F(CityRulesTest, LocksFollowTheBusInAndOut) {
    bl::Object* lock = trigger("Lock", "Lock");
    auto* animator = bl::Registry::attach<bl::Animator>(*lock);
    // The second pass shows that the flags swap back each time, so a lock works again after the
    // bus has left it.
    for (int pass = 0; pass < 2; ++pass) {
        enter(lock);
        EXPECT_TRUE(animator->getBool("LockDown"));
        EXPECT_FALSE(animator->getBool("LockUp"));
        leave(lock);
        EXPECT_TRUE(animator->getBool("LockUp"));
        EXPECT_FALSE(animator->getBool("LockDown"));
    }
    bl::Object* bare = trigger("Bare lock", "Lock");
    enter(bare);  // no animator: nothing to do, nothing breaks
}

class LastStopTest : public CityRulesTest {
protected:
    void SetUp() override {
        CityRulesTest::SetUp();
        finish = trigger("Finish", "Finish");
        collider = bl::Registry::attach<bl::BoxCollider>(*finish);
        marker = bl::Registry::attach<bl::MeshRenderer>(*finish);
        l.engine.activeScene().create("Flag", finish);
        // Switched on here so that the finish can be seen switching it off.
        l.ui->vehicleControlsCanvas->setActive(true);
    }
    bl::Object* finish = nullptr;
    bl::BoxCollider* collider = nullptr;
    bl::MeshRenderer* marker = nullptr;
};

// The steps add up to the whole ending: the black animation gives way to the cut-scene at 5 s, the
// victory panel follows at 22 s and the completion panel at 27 s. Each wait stops just short of or
// just past its moment, such as 5.05 + 16.9 = 21.95 s and then 22.05 s.
TEST_F(LastStopTest, ParksTheBusPlaysTheEndingAndCompletes) {
    enter(finish);
    EXPECT_FALSE(collider->enabled()) << "the last stop fires once";
    EXPECT_FALSE(marker->enabled());
    EXPECT_FALSE(finish->children().front()->activeSelf());
    EXPECT_NEAR(bus->position().x, 30, 1e-4) << "parked at level 3's spot";
    EXPECT_NEAR(bus->position().z, 500, 1e-4);
    EXPECT_FALSE(l.active(l.ui->vehicleControlsCanvas));
    EXPECT_TRUE(l.active(l.ui->blackAnimation));
    EXPECT_FALSE(engineRunning());
    EXPECT_FLOAT_EQ(drag(), 15);

    const bl::ObjectHandle ending = l.city->cityModeLevelInfo[3].endCutScene;
    l.run(5.05);
    EXPECT_FALSE(l.active(l.ui->blackAnimation));
    EXPECT_TRUE(l.active(ending));
    l.run(16.9);
    EXPECT_FALSE(l.active(l.ui->victoryPanel));
    l.run(0.1);
    EXPECT_FALSE(l.active(ending));
    EXPECT_TRUE(l.active(l.ui->victoryPanel)) << "22 s after the finish";
    l.run(4.9);
    EXPECT_FALSE(l.active(l.ui->completeGame));
    l.run(0.1);
    EXPECT_FALSE(l.active(l.ui->victoryPanel));
    EXPECT_TRUE(l.active(l.ui->completeGame));
    EXPECT_EQ(l.engine.store().readInt("TotalCash", 0), 1200);
}

TEST_F(LastStopTest, OutOfRangeLevelLeavesTheBusWhereItIs) {
    // Changed after the start, so the level runs normally and only the finish meets a number with
    // no parking spot.
    l.city->selectedLevel = 40;
    const glm::vec3 before = bus->position();
    enter(finish);
    EXPECT_EQ(bus->position(), before);
    l.run(10.1);
    EXPECT_TRUE(l.active(l.ui->completeGame)) << "no ending wait past level 12";
}

class PickUpTest : public CityRulesTest {
protected:
    explicit PickUpTest(int level) : CityRulesTest(level) {}
    void SetUp() override {
        CityRulesTest::SetUp();
        point = trigger("PickUp");
        collider = bl::Registry::attach<bl::BoxCollider>(*point);
        pickUp = bl::Registry::attach<PickUpPassenger>(*point);
        // The lists run in parallel: entry i of each belongs to the same stop. The spots lie at x
        // = 100 and x = 101, so the bus's position tells which entry was used.
        for (int i = 0; i < 2; ++i) {
            std::string n = std::to_string(i);
            pickUp->finishPoint.push_back(trigger("FinishPoint " + n));
            bl::Object* scene = trigger("PickUpScene " + n);
            scene->setActive(false);
            pickUp->cutScenePickUp.push_back(scene);
            pickUp->idle_People.push_back(trigger("Waiting " + n));
            bl::Object* spot = trigger("Stop spot " + n);
            spot->setLocalPosition({100.0f + i, 0, 7});
            pickUp->playerPosition.push_back(spot);
        }
        l.ui->vehicleControlsCanvas->setActive(true);
    }
    // Enters, and returns the seconds until driving resumes.
    double resumeAfter(int index) {
        enter(point);
        EXPECT_FALSE(collider->enabled());
        EXPECT_FALSE(pickUp->finishPoint[size_t(index)]->activeSelf());
        EXPECT_TRUE(l.active(l.ui->blackScreen));
        EXPECT_FLOAT_EQ(drag(), 10);
        EXPECT_FALSE(engineRunning());
        l.run(1.05);
        EXPECT_NEAR(bus->position().x, 100 + index, 1e-4);
        l.run(1.5);
        EXPECT_FALSE(l.active(l.ui->blackScreen));
        EXPECT_FALSE(pickUp->idle_People[size_t(index)]->activeSelf());
        EXPECT_TRUE(l.active(pickUp->cutScenePickUp[size_t(index)]));
        // The 1.05 s and 1.5 s already run above. From here the engine is polled every 0.1 s, so
        // the result can be up to one step late, and the 60 s cap ends the loop if driving never
        // resumes.
        double t = 2.55;
        while (!engineRunning() && t < 60) {
            l.run(0.1);
            t += 0.1;
        }
        EXPECT_FALSE(l.active(pickUp->cutScenePickUp[size_t(index)]));
        EXPECT_FLOAT_EQ(drag(), 0.01f);
        EXPECT_TRUE(l.active(l.ui->vehicleControlsCanvas));
        return t;
    }
    bl::Object* point = nullptr;
    bl::BoxCollider* collider = nullptr;
    PickUpPassenger* pickUp = nullptr;
};

class FirstLevelPickUp : public PickUpTest {
protected:
    FirstLevelPickUp() : PickUpTest(0) {}
};
class TwelfthLevelPickUp : public PickUpTest {
protected:
    TwelfthLevelPickUp() : PickUpTest(11) {}
};
class SixthLevelPickUp : public PickUpTest {
protected:
    SixthLevelPickUp() : PickUpTest(5) {}
};

// The first level uses entry 0 of the lists and the twelfth entry 1. The tolerance of 0.11 s
// covers one polling step.
TEST_F(FirstLevelPickUp, TakesTwentyEightSeconds) { EXPECT_NEAR(resumeAfter(0), 28, 0.11); }

TEST_F(TwelfthLevelPickUp, TakesTwentyAndAHalfSeconds) { EXPECT_NEAR(resumeAfter(1), 20.5, 0.11); }

// The collider staying enabled shows that the point was not used up, as it would be on a level
// with a pick-up.
TEST_F(SixthLevelPickUp, DoesNothingAtAll) {
    enter(point);
    EXPECT_TRUE(collider->enabled());
    EXPECT_TRUE(engineRunning());
    EXPECT_FALSE(l.active(l.ui->blackScreen));
}

TEST_F(CityRulesTest, CheckpointShinesLeavesItsEffectAndVanishes) {
    bl::Object* point = trigger("Checkpoint");
    auto* check = bl::Registry::attach<CheckPoint>(*point);
    // The effect starts as a child of the checkpoint, so it has to be detached before the
    // checkpoint goes inactive or it would be hidden along with it.
    bl::Object* fx = l.engine.activeScene().create("Sparkle", point);
    fx->setActive(false);
    point->setLocalPosition({5, 0, 5});
    check->effect = fx;
    check->shineSound = bl::Registry::attach<bl::AudioSource>(*trigger("Shine"));
    bl::Object* next = trigger("Next checkpoint");
    next->setActive(false);
    check->objectToActive = next;
    bl::ObjectHandle effect = fx;

    enter(trigger("Car", "Untagged"));  // only the bus counts
    point->sendTriggerEntered(*trigger("Car"));
    EXPECT_TRUE(point->activeSelf());

    enter(point);
    EXPECT_FALSE(point->activeSelf());
    EXPECT_TRUE(effect->activeInHierarchy());
    EXPECT_EQ(effect->parent(), nullptr);
    EXPECT_NEAR(effect->position().x, 5, 1e-4) << "stays where the checkpoint stood";
    EXPECT_TRUE(next->activeSelf());
    EXPECT_EQ(check->shineSound->playCount(), 1);
    // The two waits bracket the effect's life: still there after 2.9 s, destroyed by 3.1 s.
    l.run(2.9);
    EXPECT_TRUE(effect);
    l.run(0.2);
    EXPECT_FALSE(effect);
}

// The bus enters twice without leaving in between, so it is the entry alone that flips the
// walkers: off first, then on again.
TEST_F(CityRulesTest, StreetPeopleToggleOnEachEntry) {
    bl::Object* t = trigger("Crossing");
    auto* people = bl::Registry::attach<StreetPeopleTrigger>(*t);
    bl::Object* walkers = trigger("Walkers");
    people->walkPeople = walkers;
    enter(t);
    EXPECT_FALSE(walkers->activeSelf());
    enter(t);
    EXPECT_TRUE(walkers->activeSelf());
}

}  // namespace
}  // namespace busline
