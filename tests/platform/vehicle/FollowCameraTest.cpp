#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Engine.h"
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

}  // namespace
}  // namespace bl
