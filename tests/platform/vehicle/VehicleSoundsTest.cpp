#include <gtest/gtest.h>

#include <string>

#include "BusScene.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/vehicle/VehicleSounds.h"

namespace bl::testing {
namespace {

// The test bus with every one of its sounds, each on an object of its own.
struct SoundBus : BusScene {
    explicit SoundBus(glm::vec3 at = {0, 0, 0}) : BusScene(at) {
        sounds = bus->add<VehicleSounds>();
        for (auto [field, loop] : {std::pair{&VehicleSounds::engineIdle, true},
                                   {&VehicleSounds::engineLoad, true},
                                   {&VehicleSounds::brakeHiss, false},
                                   {&VehicleSounds::reverseBeep, true},
                                   {&VehicleSounds::indicator, true},
                                   {&VehicleSounds::skid, true},
                                   {&VehicleSounds::crash, false},
                                   {&VehicleSounds::horn, false},
                                   {&VehicleSounds::stopChime, false},
                                   {&VehicleSounds::doorOpen, false},
                                   {&VehicleSounds::doorClose, false}}) {
            AudioSource* s = engine.activeScene().create("Sound", bus)->add<AudioSource>();
            s->clip = "clip";
            s->loop = loop;
            sounds->*field = s;
        }
        run(0.5);  // settles on its wheels
    }
    AudioSource& sound(Handle<AudioSource> VehicleSounds::*field) { return *(sounds->*field); }

    VehicleSounds* sounds = nullptr;
};

// The engine's loops run while the engine does; the pedal raises the load loop and the revs
// raise the pitch of both.
TEST(VehicleSoundsTest, EngineLoopsFollowTheEngineThePedalAndTheRevs) {
    SoundBus s;
    s.vehicle->KillEngine();
    s.run(0.2);
    EXPECT_FALSE(s.sound(&VehicleSounds::engineIdle).isPlaying());
    EXPECT_FALSE(s.sound(&VehicleSounds::engineLoad).isPlaying());

    s.vehicle->StartEngine();
    s.run(1);
    AudioSource& idle = s.sound(&VehicleSounds::engineIdle);
    AudioSource& load = s.sound(&VehicleSounds::engineLoad);
    ASSERT_TRUE(idle.isPlaying());
    ASSERT_TRUE(load.isPlaying());
    const float idlePitch = idle.pitch, idleLoad = load.volume;
    EXPECT_NEAR(idlePitch, 1, 0.05);

    s.vehicle->setInput(1, 0, 0, 0);
    s.run(4);
    EXPECT_GT(load.volume, idleLoad * 5) << "full throttle is heard in the load loop";
    EXPECT_GT(idle.pitch, idlePitch * 1.3f) << "the revs raise the pitch";
    EXPECT_LT(idle.volume, 0.35f * s.sounds->engineVolume);
}

// A hard hit on a wall is a crash, once, at a volume share by how hard; creeping into it is
// not.
TEST(VehicleSoundsTest, AHardHitIsACrashAndACreepIsNot) {
    struct Case {
        float kmh;
        float throttle;  // held on to the wall
        float wallZ;     // the bus's front starts at 6
        int crashes;
    };
    for (const Case& c : {Case{4, 0.1f, 10.5f, 0}, Case{35, 1, 60, 1}}) {
        SoundBus s;
        Object* wall = s.engine.activeScene().create("Wall");
        wall->setLocalPosition({0, 2, c.wallZ});
        wall->add<BoxCollider>()->setSize({20, 4, 1});
        const float kmh = c.kmh;
        const int crashes = c.crashes;
        ASSERT_TRUE(s.speedUpTo(kmh));
        s.vehicle->setInput(c.throttle, 0, 0, 0);
        s.runUntil([&] { return s.bus->position().z > c.wallZ - 8 && s.vehicle->speedKmh() < 1; },
                   40);
        EXPECT_NEAR(s.bus->position().z + 6, c.wallZ - 0.5f, 0.3f) << "the bus reached the wall";
        EXPECT_EQ(s.sound(&VehicleSounds::crash).playCount(), crashes) << kmh << " km/h";
        if (crashes) {
            EXPECT_GT(s.sounds->lastImpact(), s.sounds->crashSpeed);
        }
    }
}

// Coming to a stop hisses once; reversing beeps while the bus backs up.
TEST(VehicleSoundsTest, StoppingHissesAndReversingBeeps) {
    SoundBus s;
    ASSERT_TRUE(s.speedUpTo(20));
    s.vehicle->setInput(0, 1, 0, 0);
    s.runUntil([&] { return s.vehicle->speedKmh() < 0.5f; }, 20);
    s.run(1);
    EXPECT_EQ(s.sound(&VehicleSounds::brakeHiss).playCount(), 1);
    EXPECT_FALSE(s.sound(&VehicleSounds::reverseBeep).isPlaying());

    s.vehicle->setInput(-1, 0, 0, 0);
    s.run(1);
    EXPECT_TRUE(s.sound(&VehicleSounds::reverseBeep).isPlaying());
    s.vehicle->setInput(0, 1, 0, 0);
    s.run(2);
    EXPECT_FALSE(s.sound(&VehicleSounds::reverseBeep).isPlaying());
}

// The horn key sounds the horn of the player's bus while it takes input, not otherwise.
TEST(VehicleSoundsTest, TheHornKeySoundsThePlayersBus) {
    SoundBus s;
    Input& input = Input::of(s.engine);
    input.pressKey("H");
    s.run(0.1);
    input.releaseKey("H");
    EXPECT_EQ(s.sound(&VehicleSounds::horn).playCount(), 1);

    s.vehicle->acceptsInput = false;
    input.pressKey("H");
    s.run(0.1);
    EXPECT_EQ(s.sound(&VehicleSounds::horn).playCount(), 1);
}

// At a stop: the chime as the bus pulls in, the doors open once it stands, and close as it
// pulls away; a second stop trigger overlapping the first rings no second chime.
TEST(VehicleSoundsTest, AtAStopTheChimeThenTheDoorsOpenAndClose) {
    SoundBus s;
    auto* doors = s.bus->add<Animator>();
    s.sounds->doors = doors->handle<Animator>();
    Object* bay = s.engine.activeScene().create("Bay");
    bay->setTag("Lock");
    Object* sign = s.engine.activeScene().create("Sign");
    sign->setTag("Lock");
    s.sounds->onTriggerEntered(*bay);
    s.sounds->onTriggerEntered(*sign);
    EXPECT_EQ(s.sound(&VehicleSounds::stopChime).playCount(), 1);
    EXPECT_FALSE(doors->getBool("open"));
    s.run(1);
    EXPECT_EQ(s.sound(&VehicleSounds::doorOpen).playCount(), 1);
    EXPECT_TRUE(doors->getBool("open"));

    s.vehicle->setInput(1, 0, 0, 0);
    s.run(0.5);
    EXPECT_EQ(s.sound(&VehicleSounds::doorClose).playCount(), 1);
    EXPECT_FALSE(doors->getBool("open"));
    s.sounds->onTriggerLeft(*sign);
    s.sounds->onTriggerLeft(*bay);
    s.run(1);
    EXPECT_EQ(s.sound(&VehicleSounds::doorOpen).playCount(), 1);
    EXPECT_EQ(s.sound(&VehicleSounds::stopChime).playCount(), 1);
}

}  // namespace
}  // namespace bl::testing
