#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "BusScene.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/vehicle/FollowCamera.h"

namespace bl {
namespace {

constexpr double kFrame = 1.0 / 30.0;

TEST(FollowCameraTest, SettlesBehindAndAboveItsTargetLookingDownItsHeading) {
    Engine engine;
    Object* bus = engine.activeScene().create("Bus");
    bus->setLocalPosition({10, 0, 0});
    bus->setLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));  // facing +x
    Object* eye = engine.activeScene().create("Camera");
    auto* follow = eye->add<FollowCamera>();
    follow->target = bus->handle();

    engine.runFrame(kFrame);  // the first placement is immediate
    const float pitch = glm::radians(follow->pitch);
    EXPECT_LT(glm::distance(eye->position(), glm::vec3(10 - follow->distance, follow->height, 0)),
              1e-3f);
    EXPECT_LT(glm::distance(eye->forward(), glm::vec3(std::cos(pitch), -std::sin(pitch), 0)),
              1e-3f);

    // The bus turns to face +z and moves on: the camera eases after it.
    bus->setLocalRotation(glm::quat(1, 0, 0, 0));
    bus->setLocalPosition({10, 0, 20});
    const glm::vec3 settled(10, follow->height, 20 - follow->distance);
    engine.runFrame(kFrame);
    EXPECT_GT(glm::distance(eye->position(), settled), 5.0f);
    for (int i = 0; i < 90; ++i)
        engine.runFrame(kFrame);
    EXPECT_LT(glm::distance(eye->position(), settled), 0.1f);
    EXPECT_GT(eye->forward().z, 0.9f);
}

TEST(FollowCameraTest, WithoutATargetFollowsTheActiveTaggedBus) {
    Engine engine;
    Object* parked = engine.activeScene().create("Parked bus");
    parked->setTag("Player");
    parked->setActive(false);
    Object* chosen = engine.activeScene().create("Chosen bus");
    chosen->setTag("Player");
    chosen->setLocalPosition({50, 0, 0});
    Object* eye = engine.activeScene().create("Camera");
    auto* follow = eye->add<FollowCamera>();

    engine.runFrame(kFrame);
    EXPECT_LT(glm::distance(eye->position(), glm::vec3(50, follow->height, -follow->distance)),
              1e-3f);

    // The chosen bus goes away and the other one comes on: the camera joins it at once.
    chosen->setActive(false);
    parked->setActive(true);
    engine.runFrame(kFrame);
    EXPECT_LT(glm::distance(eye->position(), glm::vec3(0, follow->height, -follow->distance)),
              1e-3f);
}

// A wall between the bus and where the chase camera would be: the camera stands on the bus's
// side of it, and goes back to its place once the way is clear.
TEST(FollowCameraTest, StaysOutOfAWallBehindTheBus) {
    Engine engine;
    Object* bus = engine.activeScene().create("Bus");
    Object* wall = engine.activeScene().create("Wall");
    wall->setLocalPosition({0, 3, -8});
    wall->add<BoxCollider>()->setSize({30, 6, 1});  // its near face at z = -7.5
    Object* eye = engine.activeScene().create("Camera");
    auto* follow = eye->add<FollowCamera>();
    follow->target = bus->handle();
    follow->distance = 12;

    for (int i = 0; i < 30; ++i) {
        engine.runFrame(kFrame);
        ASSERT_GT(eye->position().z, -7.5f) << "frame " << i;
    }
    EXPECT_NEAR(eye->position().z, -7.5f + follow->clearance, 0.3f);

    wall->setActive(false);
    for (int i = 0; i < 90; ++i)
        engine.runFrame(kFrame);
    EXPECT_NEAR(eye->position().z, -12, 0.1f);
}

TEST(FollowCameraTest, NextViewGoesChaseHighCabTopAndRound) {
    Engine engine;
    Object* bus = engine.activeScene().create("Bus");
    auto* box = bus->add<BoxCollider>();
    box->setCenter({0, 2.1f, 0});
    box->setSize({2.5f, 3.2f, 12});
    Object* eye = engine.activeScene().create("Camera");
    auto* follow = eye->add<FollowCamera>();
    follow->target = bus->handle();
    engine.runFrame(kFrame);
    const glm::vec3 chase = eye->position();

    follow->NextView();
    engine.runFrame(kFrame);
    EXPECT_EQ(follow->view, 1);
    EXPECT_NEAR(eye->position().y, follow->highHeight, 1e-3f);
    EXPECT_GT(-eye->forward().y, std::sin(glm::radians(45.0f))) << "looking well down";

    follow->NextView();
    engine.runFrame(kFrame);
    EXPECT_EQ(follow->view, 2);
    // At the front of the bus's box, at a driver's eye height, looking ahead.
    EXPECT_GT(eye->position().z, 6);
    EXPECT_LT(eye->position().z, 7);
    EXPECT_GT(eye->position().y, 2);
    EXPECT_GT(eye->forward().z, 0.99f);

    follow->NextView();
    engine.runFrame(kFrame);
    EXPECT_EQ(follow->view, 3);
    // Straight above the bus, looking down, with the bus's heading up the picture.
    EXPECT_NEAR(eye->position().x, 0, 1e-3f);
    EXPECT_NEAR(eye->position().z, 0, 1e-3f);
    EXPECT_NEAR(eye->position().y, follow->topHeight, 1e-3f);
    EXPECT_LT(eye->forward().y, -0.999f);
    EXPECT_GT(eye->up().z, 0.999f);

    follow->NextView();
    engine.runFrame(kFrame);
    EXPECT_EQ(follow->view, 0);
    EXPECT_LT(glm::distance(eye->position(), chase), 1e-3f) << "back at once, not swept";
}

// The bus runs into a wall: for a moment the camera shakes about its place, then settles.
TEST(FollowCameraTest, AHitShakesTheCameraBriefly) {
    testing::BusScene s({0, 0, -40});
    Object* wall = s.engine.activeScene().create("Wall");
    wall->setLocalPosition({0, 2, 0});
    wall->add<BoxCollider>()->setSize({20, 4, 1});
    Object* eye = s.engine.activeScene().create("Camera");
    auto* follow = eye->add<FollowCamera>();
    s.run(1);
    ASSERT_TRUE(s.speedUpTo(25));
    s.vehicle->setInput(0.3f, 0, 0, 0);
    const double hit = s.runUntil([&] { return s.vehicle->lastHitAt() >= 0; }, 20);
    ASSERT_GE(hit, 0) << "the bus reached the wall";
    EXPECT_GT(s.vehicle->lastHitSpeed(), 3);
    float widest = 0;
    for (int i = 0; i < 10; ++i) {
        s.engine.runFrame(testing::kFrame);
        widest = std::max(widest, std::abs(eye->position().x - s.bus->position().x));
    }
    EXPECT_GT(widest, 0.05f);
    s.vehicle->setInput(0, 0, 0, 0);
    s.run(follow->shakeSeconds + 2);
    EXPECT_LT(std::abs(eye->position().x - s.bus->position().x), 0.02f);
}

}  // namespace
}  // namespace bl
