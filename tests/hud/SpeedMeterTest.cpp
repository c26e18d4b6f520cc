/*
 * Gives a parked bus a velocity, runs one frame and compares the speed text and the needle angle
 * that the meter produces. The meter picks its body from targets by CommonInfo::currentPlayer, so
 * a test sets that index before it drives. The fixture does the wiring in SetUp, and drive() is
 * the single step that the tests repeat.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/glm.hpp>
#include <memory>

#include "hud/SpeedMeter.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/Text.h"
#include "startup/GameClasses.h"
#include "state/CommonInfo.h"

namespace busline {
namespace {

// A speedometer over two garage buses. The buses are parked out of the physics (inactive), so
// their bodies keep exactly the velocity a test gives them.
class SpeedMeterTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerGameClasses(registry);
        bl::Scene& s = engine.activeScene();
        bl::Object* hud = s.create("HUD");
        meter = bl::Registry::attach<SpeedMeter>(*hud);
        // The needle runs linearly between the two angles: at 50 km/h it stands at 120 - 240 * 50
        // / 100 = 0 degrees.
        meter->maxSpeed = 100;
        meter->minSpeedArrowAngle = 120;
        meter->maxSpeedArrowAngle = -120;
        meter->speedLabel = bl::Registry::attach<bl::Text>(*s.create("Speed", hud));
        needle = s.create("Needle", hud);
        meter->arrow = needle;
        bl::Object* garage = s.create("Buses");
        garage->setActive(false);
        for (const char* name : {"Bus A", "Bus B"}) {
            bl::RigidBody* body = bl::Registry::attach<bl::RigidBody>(*s.create(name, garage));
            meter->targets.push_back(body);
        }
        CommonInfo::currentPlayer = 0;
        engine.runFrame(0);
    }
    // The player index is global and would otherwise carry over into the next test.
    void TearDown() override { CommonInfo::currentPlayer = 0; }

    // The velocity is set before the frame because the meter reads it during that frame. The bus
    // number indexes targets directly, so it must be 0 or 1.
    void drive(int bus, glm::vec3 metresPerSecond) {
        meter->targets[static_cast<size_t>(bus)]->setVelocity(metresPerSecond);
        engine.runFrame(1.0 / 30);
    }
    const std::string& label() const { return meter->speedLabel->text; }
    float needleDegrees() const {
        const glm::quat q = needle->localRotation();
        EXPECT_NEAR(glm::length(glm::vec2(q.x, q.y)), 0, 1e-6) << "a turn about z only";
        // A turn by a about z is the quaternion (0, 0, sin(a/2), cos(a/2)), so twice the atan2
        // gives the signed angle: z = -0.866 and w = 0.5 mean -120 degrees.
        return glm::degrees(2 * std::atan2(q.z, q.w));
    }

    // Must stay above registry, whose initializer already uses the engine.
    bl::Engine engine;
    bl::Registry& registry = engine.addSystem(std::make_unique<bl::Registry>());
    SpeedMeter* meter = nullptr;
    bl::Object* needle = nullptr;
};

TEST_F(SpeedMeterTest, TheLineNamesTheBusAndTruncatesTheSpeed) {
    // Metres per second times 3.6, cut to a whole number: (3, 0, -4) has length 5 and gives 18,
    // while 0.2 gives 0.72 and shows 0.
    struct Case {
        int player;
        glm::vec3 velocity;
        const char* text;
    } cases[] = {
        {0, {9.99f, 0, 0}, "Player 1: 35 km/h"},  // 35.96
        {0, {0, 0, 0}, "Player 1: 0 km/h"},
        {1, {3, 0, -4}, "Player 2: 18 km/h"},  // the length of the velocity, any direction
        {1, {0, -0.2f, 0}, "Player 2: 0 km/h"},
    };
    for (auto c : cases) {
        CommonInfo::currentPlayer = c.player;
        drive(c.player, c.velocity);
        EXPECT_EQ(label(), c.text);
    }
}

TEST_F(SpeedMeterTest, TheNeedleSweepsToItsEndStopAndStaysThere) {
    drive(0, {0, 0, 0});
    EXPECT_NEAR(needleDegrees(), 120, 1e-3);
    drive(0, {0, 0, 50 / 3.6f});
    EXPECT_NEAR(needleDegrees(), 0, 1e-3);
    drive(0, {0, 0, 100});
    EXPECT_NEAR(needleDegrees(), -120, 1e-3) << "past maxSpeed";
    EXPECT_EQ(label(), "Player 1: 360 km/h") << "while the text keeps rising";
}

TEST_F(SpeedMeterTest, ABusOutsideTheListLeavesLabelAndNeedleAlone) {
    drive(0, {0, 0, 50 / 3.6f});
    const std::string before = label();
    // Just outside either end of the two-bus list. Bus 0 races at 324 km/h meanwhile, so falling
    // back to it would move both label and needle.
    for (int player : {-1, 2}) {
        CommonInfo::currentPlayer = player;
        drive(0, {0, 0, 90});
        EXPECT_EQ(label(), before) << player;
        EXPECT_NEAR(needleDegrees(), 0, 1e-3) << player;
    }
}

}  // namespace
}  // namespace busline
