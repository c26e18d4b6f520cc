/*
 * Runs the off-road pick-up and drop-off points, the fail zone and the city gate trigger inside
 * whole simulated levels. Two fixtures do the set-up: each starts a level, skips its opening,
 * starts the engine and keeps a pointer to the driving bus. A test then raises the trigger
 * callback by hand and steps time with run(), checking just before and just after each expected
 * change. Panels, drag, engine state and the key store are the evidence. Because later steps add
 * to the time already run, changing one step shifts the checks after it.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/physics/BoxCollider.h"
#include "platform/store/KeyStore.h"
#include "rules/ExtraTrigger.h"
#include "rules/Fail.h"
#include "rules/FirstPickOffRoad.h"
#include "rules/StopOffRoad.h"
#include "support/ModeLevel.h"

namespace busline {
namespace {

using testing::CityLevel;
using testing::ModeLevel;

enum class Point { PickUp, DropOff };

const char* nameOf(Point p) { return p == Point::PickUp ? "pick-up" : "drop-off"; }

// An off-road level handed over, its bus driving with its controls shown, and one pick-up or
// drop-off point with its cut-scene, black screen and spot.
struct OffRoadRun {
    // Builds the level in the order the checks rely on: the mode is set before start(), and the
    // bus is fetched only after the opening is skipped, the engine started and 3.1 s run. The
    // level number also goes into the store as PlayLevel, so a win from the default 3 shows up as
    // 4.
    explicit OffRoadRun(Point kind, float sceneTime = 15, int level = 3) : l(level, 0, 15) {
        CommonInfo::currentMode = Modes::OffRoad;
        l.start();
        l.manager->Skip();
        l.manager->EngineStart();
        l.run(3.1);
        bus = l.manager->player.get();
        // Switched on explicitly, so that finding the controls hidden later proves that the point
        // hid them.
        l.ui->vehicleControlsCanvas->setActive(true);
        l.engine.store().writeInt("PlayLevel", level);

        point = l.s->create(nameOf(kind));
        collider = bl::Registry::attach<bl::BoxCollider>(*point);
        cutScene = inactive("Cut-scene");
        black = inactive("Own black screen");
        bl::Object* spot = l.s->create("Spot");
        // Away from zero on each axis, so the x and z checks after entry can tell this placing
        // from a bus left at the origin.
        spot->setLocalPosition({70, 2, -40});
        if (kind == Point::PickUp) {
            auto* p = bl::Registry::attach<FirstPickOffRoad>(*point);
            p->pickupScene = cutScene;
            p->blackScreen = black;
            p->pickupPosition = spot;
            p->sceneTime = sceneTime;
        } else {
            auto* p = bl::Registry::attach<StopOffRoad>(*point);
            p->lastScene = cutScene;
            p->blackScreen = black;
            p->dropPosition = spot;
            p->sceneTime = sceneTime;
        }
    }
    // Cut-scene and black screen start switched off, so seeing one active means that the rule
    // under test turned it on.
    bl::ObjectHandle inactive(const std::string& name) {
        bl::Object* o = l.s->create(name);
        o->setActive(false);
        return o;
    }
    // Delivers the entry straight to the point, so no test has to drive the bus there and the
    // moment of entry is exact.
    void enter(bl::Object* other) { point->sendTriggerEntered(*other); }
    float drag() const { return bus->get<bl::RigidBody>()->drag; }
    bool engineRunning() const { return l.vehicle(bus)->engineRunning; }
    int cash() { return l.engine.store().readInt("TotalCash", 0); }

    // Declared first, so the level is constructed before the pointers and handles below, which the
    // constructor body then fills from it.
    ModeLevel<GameManagerOffRoad> l;
    bl::Object* bus = nullptr;
    bl::Object* point = nullptr;
    bl::BoxCollider* collider = nullptr;
    bl::ObjectHandle cutScene;
    bl::ObjectHandle black;
};

// The bus is held and placed, the point's own black screen shows for 2.5 s, the cut-scene for
// the scene time; then the pick-up hands the bus back and the drop-off completes the level with
// the bus still held.
TEST(OffRoadPoints, HoldTheBusForTheBlackScreenAndTheCutScene) {
    struct Case {
        Point kind;
        float sceneTime;
        // The 2.5 s of black plus the scene time: 15 gives 17.5, 4 gives 6.5 and 6 gives 8.5. The
        // differing scene times show that the field is obeyed and not a fixed length.
        double end;  // seconds after entry
    } cases[] = {{Point::PickUp, 15, 17.5},
                 {Point::DropOff, 15, 17.5},
                 {Point::PickUp, 4, 6.5},
                 {Point::DropOff, 6, 8.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(nameOf(c.kind)) + " " + std::to_string(c.sceneTime));
        // A new level for each case, since a point fires once and a drop-off changes cash and
        // PlayLevel.
        OffRoadRun t(c.kind, c.sceneTime);
        t.enter(t.bus);
        EXPECT_FALSE(t.collider->enabled()) << "the point fires once";
        EXPECT_FALSE(t.l.active(t.l.ui->vehicleControlsCanvas));
        EXPECT_FALSE(t.engineRunning());
        EXPECT_FLOAT_EQ(t.drag(), 100);
        EXPECT_NEAR(t.bus->position().x, 70, 1e-4) << "placed in the entry frame";
        EXPECT_NEAR(t.bus->position().z, -40, 1e-4);
        EXPECT_TRUE(t.l.active(t.black)) << "black in the entry frame";
        EXPECT_FALSE(t.l.active(t.l.ui->blackScreen)) << "the controller's stays as it was";

        // Brackets the end of the black screen at 2.5 s: the first look is at 2.45 s, the next at
        // 2.55 s.
        t.l.run(2.45);
        EXPECT_TRUE(t.l.active(t.black));
        EXPECT_FALSE(t.l.active(t.cutScene));
        t.l.run(0.1);
        EXPECT_FALSE(t.l.active(t.black));
        EXPECT_TRUE(t.l.active(t.cutScene));
        // 2.55 s have passed, so this stops 0.05 s before the end and the next 0.1 s crosses it.
        // For an end of 17.5 the run is 14.9 s, which reaches 17.45, then 17.55.
        t.l.run(c.end - 2.6);
        EXPECT_TRUE(t.l.active(t.cutScene));
        EXPECT_FALSE(t.engineRunning());
        EXPECT_FALSE(t.l.active(t.l.ui->completeGame));
        t.l.run(0.1);
        EXPECT_FALSE(t.l.active(t.cutScene));
        // Up to here both kinds behave alike; only what follows the cut-scene differs. Drag tells
        // the two apart: 0.01 for a bus that is free to drive, 100 for one still held.
        if (c.kind == Point::PickUp) {
            EXPECT_TRUE(t.engineRunning());
            EXPECT_FLOAT_EQ(t.drag(), 0.01f);
            EXPECT_TRUE(t.l.active(t.l.ui->vehicleControlsCanvas));
            EXPECT_FALSE(t.l.active(t.l.ui->completeGame));
        } else {
            EXPECT_TRUE(t.l.active(t.l.ui->completeGame));
            EXPECT_EQ(t.cash(), 1200);
            EXPECT_EQ(t.l.engine.store().readInt("PlayLevel", 0), 4);
            EXPECT_FALSE(t.engineRunning()) << "the level is over";
            EXPECT_FLOAT_EQ(t.drag(), 100);
            EXPECT_FALSE(t.l.active(t.l.ui->vehicleControlsCanvas));
        }
    }
}

// Anything but a bus that can drive leaves the point untouched and armed for the real one.
TEST(OffRoadPoints, OnlyADrivableBusFiresThePoint) {
    for (Point kind : {Point::PickUp, Point::DropOff}) {
        OffRoadRun t(kind);
        // Each candidate misses something the bus has. The shell has the Player tag alone, the
        // next two have the tag with just one of the two components, and the car has both
        // components but is not given the tag.
        bl::Object* shell = t.l.s->create("Shell");
        shell->setTag("Player");
        bl::Object* noBody = t.l.s->create("No body");
        noBody->setTag("Player");
        bl::Registry::attach<bl::VehicleController>(*noBody);
        bl::Object* noController = t.l.s->create("No controller");
        noController->setTag("Player");
        bl::Registry::attach<bl::RigidBody>(*noController);
        bl::Object* car = t.l.s->create("Traffic car");
        bl::Registry::attach<bl::RigidBody>(*car);
        bl::Registry::attach<bl::VehicleController>(*car);
        for (bl::Object* other : {shell, noBody, noController, car}) {
            t.enter(other);
            EXPECT_TRUE(t.collider->enabled()) << nameOf(kind) << " " << other->name();
            EXPECT_FALSE(t.l.active(t.black)) << nameOf(kind) << " " << other->name();
            EXPECT_TRUE(t.engineRunning()) << nameOf(kind) << " " << other->name();
            EXPECT_TRUE(t.l.active(t.l.ui->vehicleControlsCanvas));
        }
        // The same point then takes the real bus, which shows that the four refused entries did
        // not use it up.
        t.enter(t.bus);
        EXPECT_FALSE(t.collider->enabled()) << nameOf(kind);
        EXPECT_TRUE(t.l.active(t.black)) << nameOf(kind);
    }
}

// The countdown running out during the drop-off cut-scene fails nothing; a level that failed
// first is not won at the drop-off.
TEST(OffRoadPoints, TheFirstEndHoldsAtTheDropOff) {
    {
        OffRoadRun t(Point::DropOff);
        t.enter(t.bus);
        // Ten seconds in, the 17.5 s sequence is still in its cut-scene when the time runs out.
        // The second run of ten reaches 20 s, past the completion, so a late failure or a lost win
        // would both show.
        t.l.run(10);
        t.l.ui->OnTimeRunOut();
        t.l.run(10);
        EXPECT_FALSE(t.l.active(t.l.ui->sadPanel));
        EXPECT_FALSE(t.l.active(t.l.ui->FailPanel));
        EXPECT_TRUE(t.l.active(t.l.ui->completeGame));
        EXPECT_EQ(t.cash(), 1200);
    }
    {
        OffRoadRun t(Point::DropOff);
        // The reverse order: the failure comes before the entry. The 20 s that follow would be
        // enough for the whole drop-off, so cash still at 0 and PlayLevel still at 3 mean that no
        // completion took place.
        t.l.ui->OnTimeRunOut();
        t.enter(t.bus);
        t.l.run(20);
        EXPECT_TRUE(t.l.active(t.l.ui->FailPanel));
        EXPECT_FALSE(t.l.active(t.l.ui->completeGame));
        EXPECT_EQ(t.cash(), 0);
        EXPECT_EQ(t.l.engine.store().readInt("PlayLevel", 0), 3);
    }
}

// A fail zone beside the water: the fail panel at once, the bus, its controls and the
// countdown gone; nothing else fails the level, and a won level stays won.
TEST(OffRoadFailZone, FailsTheLevelOnEntry) {
    {
        OffRoadRun t(Point::DropOff);
        bl::Object* zone = t.l.s->create("Water");
        Fail* fail = bl::Registry::attach<Fail>(*zone);
        fail->failPanel = t.l.ui->FailPanel;
        // The zone gets the timer's object and not just the component, because the fail switches
        // that whole object off, and the countdown with it.
        fail->timeManager = &t.l.timer->object();
        bl::Object* car = t.l.s->create("Traffic car");
        zone->sendTriggerEntered(*car);
        EXPECT_FALSE(t.l.active(t.l.ui->FailPanel)) << "only the bus fails";
        EXPECT_TRUE(t.l.active(t.l.manager->player));

        // Read before the entry, so the comparison after 30 more seconds shows that not even one
        // frame was counted once the zone was hit.
        const float left = t.l.timer->currentTime;
        zone->sendTriggerEntered(*t.bus);
        EXPECT_TRUE(t.l.active(t.l.ui->FailPanel));
        EXPECT_FALSE(t.l.active(t.l.ui->sadPanel));
        EXPECT_FALSE(t.l.active(t.l.manager->player));
        EXPECT_FALSE(t.l.active(t.l.ui->vehicleControlsCanvas));
        EXPECT_FALSE(t.l.timer->object().activeSelf());
        t.l.run(30);
        EXPECT_FLOAT_EQ(t.l.timer->currentTime, left) << "the countdown stopped with its object";
        EXPECT_FALSE(t.l.active(t.l.ui->sadPanel));
        EXPECT_EQ(t.cash(), 0);
    }
    OffRoadRun won(Point::DropOff);
    bl::Object* edge = won.l.s->create("Edge");
    bl::Registry::attach<Fail>(*edge)->failPanel = won.l.ui->FailPanel;
    // The drop-off is entered first, so the win is already under way when the bus touches the
    // edge. The fail must leave the bus active, and the 18 s run passes the completion at 17.5 s.
    won.enter(won.bus);
    edge->sendTriggerEntered(*won.bus);
    EXPECT_FALSE(won.l.active(won.l.ui->FailPanel));
    EXPECT_TRUE(won.l.active(won.l.manager->player));
    won.l.run(18);
    EXPECT_TRUE(won.l.active(won.l.ui->completeGame));
}

// The gate of the eleventh city level, with its two barriers open until the cut-scene ends.
struct GateRun {
    // Takes a zero-based level index, so the eleventh level is 10. The gate parts are added only
    // after the bus has been handed over, and the trigger works solely with the objects assigned
    // to its fields here.
    explicit GateRun(int level) : l(level) {
        l.start();
        l.city->Skip();
        l.city->EngineStartBtn();
        l.run(3.1);
        bus = l.city->player.get();
        l.ui->vehicleControlsCanvas->setActive(true);
        gate = l.s->create("Gate trigger");
        collider = bl::Registry::attach<bl::BoxCollider>(*gate);
        extra = bl::Registry::attach<ExtraTrigger>(*gate);
        bl::Object* middle = l.s->create("Gate cut-scene");
        middle->setActive(false);
        extra->middleCutScene = middle;
        // Loops over the addresses of the two fields, so that the assignment at the end fills the
        // trigger's own handles. Each barrier begins with its collider disabled, which is what
        // open means to barrierSolid().
        for (auto* side : {&extra->gateBarrierLeft, &extra->gateBarrierRight}) {
            bl::Object* barrier = l.s->create("Barrier");
            bl::Registry::attach<bl::BoxCollider>(*barrier)->setEnabled(false);
            *side = barrier;
        }
        bl::Object* marker = l.s->create("Gate marker");
        marker->setLocalPosition({-12, 0, 300});
        extra->player_Position = marker;
    }
    bool barrierSolid(const bl::ObjectHandle& b) { return b->get<bl::BoxCollider>()->enabled(); }
    float drag() const { return bus->get<bl::RigidBody>()->drag; }
    bool engineRunning() const { return l.vehicle(bus)->engineRunning; }

    CityLevel l;
    bl::Object* bus = nullptr;
    bl::Object* gate = nullptr;
    bl::BoxCollider* collider = nullptr;
    ExtraTrigger* extra = nullptr;
};

TEST(ExtraTrigger, GateCutSceneGivesTheBusBackAfterThirtyOneSeconds) {
    GateRun g(10);
    // A copy taken before the entry, to prove that the bus stays where it was until the screen is
    // black.
    const glm::vec3 before = g.bus->position();
    g.gate->sendTriggerEntered(*g.bus);
    EXPECT_FALSE(g.collider->enabled());
    EXPECT_FLOAT_EQ(g.drag(), 50);
    EXPECT_FALSE(g.engineRunning());
    EXPECT_FALSE(g.l.active(g.l.ui->vehicleControlsCanvas));
    EXPECT_TRUE(g.l.active(g.l.ui->blackAnimation));
    // The bus is moved at 5 s, unlike at the off-road points, which place it in the entry frame.
    // The checks fall at 4.95 s and 5.05 s.
    g.l.run(4.95);
    EXPECT_NEAR(g.bus->position().x, before.x, 1e-4) << "placed behind the black transition";
    EXPECT_TRUE(g.l.active(g.l.ui->blackAnimation));
    g.l.run(0.1);
    EXPECT_NEAR(g.bus->position().x, -12, 1e-4);
    EXPECT_NEAR(g.bus->position().z, 300, 1e-4);
    EXPECT_FALSE(g.l.active(g.l.ui->blackAnimation));
    EXPECT_TRUE(g.l.active(g.extra->middleCutScene));
    // Brings the clock to 30.85 s, with the cut-scene still on and the barriers still open. The
    // next 0.2 s crosses the end at 31 s, which is 5 s of black and 26 s of cut-scene.
    g.l.run(25.8);
    EXPECT_TRUE(g.l.active(g.extra->middleCutScene));
    EXPECT_FALSE(g.barrierSolid(g.extra->gateBarrierLeft));
    EXPECT_FALSE(g.engineRunning());
    EXPECT_FLOAT_EQ(g.drag(), 50);
    g.l.run(0.2);
    EXPECT_FALSE(g.l.active(g.extra->middleCutScene));
    EXPECT_TRUE(g.barrierSolid(g.extra->gateBarrierLeft));
    EXPECT_TRUE(g.barrierSolid(g.extra->gateBarrierRight));
    EXPECT_TRUE(g.l.active(g.l.ui->vehicleControlsCanvas));
    EXPECT_FLOAT_EQ(g.drag(), 0.01f);
    EXPECT_TRUE(g.engineRunning());
    g.l.run(60);
    EXPECT_TRUE(g.barrierSolid(g.extra->gateBarrierLeft)) << "for the rest of the level";
}

TEST(ExtraTrigger, IdleOutsideTheEleventhCityLevel) {
    // The first level and both neighbours of index 10, so a comparison that is off by one, or a
    // "from this level on" test, would be caught.
    for (int level : {0, 9, 11}) {
        GateRun g(level);
        g.gate->sendTriggerEntered(*g.bus);
        EXPECT_TRUE(g.collider->enabled()) << level;
        EXPECT_TRUE(g.engineRunning()) << level;
        EXPECT_FALSE(g.l.active(g.l.ui->blackAnimation)) << level;
        EXPECT_TRUE(g.l.active(g.l.ui->vehicleControlsCanvas)) << level;
    }
    // Shows that the level number alone is not enough: outside the city the trigger must keep its
    // collider and leave the engine running.
    OffRoadRun offRoad(Point::PickUp, 15, 10);  // level index 10, but no city
    bl::Object* gate = offRoad.l.s->create("Gate");
    auto* collider = bl::Registry::attach<bl::BoxCollider>(*gate);
    bl::Registry::attach<ExtraTrigger>(*gate);
    gate->sendTriggerEntered(*offRoad.bus);
    EXPECT_TRUE(collider->enabled());
    EXPECT_TRUE(offRoad.engineRunning());
}

}  // namespace
}  // namespace busline
