/*
 * Drives an AnimatorPose through real engine frames and reads the result from its amount and from
 * the part's local transform. Each test builds a Gate, sets up the pose while the part is still
 * inactive, calls start and then steps frames of 1/60 s. Changes go in through the animator alone,
 * by trigger, boolean or enabled state.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorPose.h"
#include "platform/core/Engine.h"

namespace bl {
namespace {

// A gate with its animator and a moving part whose pose shows the animator's state.
struct Gate {
    // The part is switched off before the pose is added, so the pose's start hooks wait for
    // start() and find the fields each test has set.
    Gate() {
        engine.setActiveScene(std::make_unique<Scene>(engine, "Yard", 1));
        Object* gate = engine.activeScene().create("Gate");
        animator = gate->add<Animator>();
        part = engine.activeScene().create("Part", gate);
        part->setLocalPosition({1, 2, 3});
        part->setActive(false);
        pose = part->add<AnimatorPose>();
        pose->animator = animator->handle<Animator>();
        pose->seconds = 1;
    }
    void start() { part->setActive(true); }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.runFrame(1.0 / 60);
    }
    float turnedZ() const { return glm::degrees(glm::eulerAngles(part->localRotation()).z); }

    Engine engine;
    Animator* animator = nullptr;
    Object* part = nullptr;
    AnimatorPose* pose = nullptr;
};

TEST(AnimatorPoseTest, TriggersLatchTheGateOpenAndShut) {
    Gate g;
    g.pose->onTrigger = "Open";
    g.pose->offTrigger = "Close";
    g.pose->onRotation = {0, 0, 80};
    g.start();
    g.frames(2);
    EXPECT_EQ(g.pose->amount(), 0);
    g.animator->setTrigger("Open");
    // 30 frames are 0.5 s of the 1 s move; the tolerance of 0.02 is a little over one frame's
    // share, 1/60.
    g.frames(30);
    EXPECT_TRUE(g.pose->on());
    EXPECT_NEAR(g.pose->amount(), 0.5f, 0.02f);
    g.frames(40);
    EXPECT_EQ(g.pose->amount(), 1);
    EXPECT_NEAR(g.turnedZ(), 80, 0.5);
    g.animator->setTrigger("Close");
    g.frames(70);
    EXPECT_FALSE(g.pose->on());
    EXPECT_EQ(g.pose->amount(), 0);
    EXPECT_NEAR(g.turnedZ(), 0, 1e-3);
}

TEST(AnimatorPoseTest, BooleanSlidesFromTheRestPoseAndBack) {
    Gate g;
    g.pose->parameter = "open";
    g.pose->onOffset = {0, 0, -1.5f};
    g.start();
    g.animator->setBool("open", true);
    g.frames(70);
    // The offset adds to the rest position: 3 - 1.5 = 1.5 in z, while y keeps its 2.
    EXPECT_NEAR(g.part->localPosition().z, 1.5f, 1e-4);
    EXPECT_FLOAT_EQ(g.part->localPosition().y, 2);
    g.animator->setBool("open", false);
    g.frames(70);
    EXPECT_NEAR(g.part->localPosition().z, 3, 1e-4);
}

TEST(AnimatorPoseTest, SpinsOnlyWhileTheAnimatorIsEnabled) {
    Gate g;
    g.pose->whileEnabled = true;
    g.pose->spin = {0, 0, 30};
    g.animator->setEnabled(false);
    g.start();
    g.frames(60);
    EXPECT_NEAR(g.turnedZ(), 0, 1e-3);
    g.animator->setEnabled(true);
    g.frames(60);
    EXPECT_NEAR(g.turnedZ(), 30, 0.5);
    g.animator->setEnabled(false);
    g.frames(60);
    // Disabling holds the angle reached; it does not turn the part back to rest.
    EXPECT_NEAR(g.turnedZ(), 30, 0.5);
}

}  // namespace
}  // namespace bl
