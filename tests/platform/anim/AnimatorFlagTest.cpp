/*
 * Runs a component that writes a bool parameter to a list of animators while its object is active
 * in the hierarchy, and the opposite value once it is not. One test switches a parent and steps
 * frames; the other reads the change right after deactivation, with no frame between.
 */
#include <gtest/gtest.h>

#include "platform/anim/AnimatorFlag.h"
#include "platform/core/Engine.h"

namespace bl {
namespace {

// A cut-scene holding two buses' doors open: its parent switched on and off, as the pick-up
// does, and one bus gone meanwhile.
TEST(AnimatorFlag, HoldsTheFlagOnEveryLiveAnimatorWhileItsObjectIsActiveInTheHierarchy) {
    Engine engine;
    Scene& scene = engine.activeScene();
    Object* first = scene.create("First Bus");
    Object* second = scene.create("Second Bus");
    auto* a = first->add<Animator>();
    auto* b = second->add<Animator>();
    Object* cut = scene.create("Cut-scene");
    cut->setActive(false);
    Object* doors = scene.create("Doors", cut);
    auto* flag = doors->add<AnimatorFlag>();
    flag->animators = {a->handle<Animator>(), b->handle<Animator>()};
    flag->parameter = "open";
    engine.runFrame(0.02);
    EXPECT_FALSE(a->getBool("open"));

    cut->setActive(true);
    engine.runFrame(0.02);
    EXPECT_TRUE(a->getBool("open"));
    EXPECT_TRUE(b->getBool("open"));

    // Destruction waits for the end of the frame, so this frame empties b's handle; the switch-off
    // must pass over that entry and still clear a.
    second->destroy();
    engine.runFrame(0.02);
    cut->setActive(false);
    engine.runFrame(0.02);
    EXPECT_FALSE(a->getBool("open"));
}

TEST(AnimatorFlag, AFalseValueClearsTheFlagWhileActiveAndSetsItAfter) {
    Engine engine;
    Object* bus = engine.activeScene().create("Bus");
    auto* animator = bus->add<Animator>();
    animator->setBool("lit", true);
    Object* holder = engine.activeScene().create("Dark");
    // Switched off before the component is added, so parameter and value are set when it first
    // comes on.
    holder->setActive(false);
    auto* flag = holder->add<AnimatorFlag>();
    flag->animators = {animator->handle<Animator>()};
    flag->parameter = "lit";
    flag->value = false;
    holder->setActive(true);
    engine.runFrame(0.02);
    EXPECT_FALSE(animator->getBool("lit"));
    holder->setActive(false);
    EXPECT_TRUE(animator->getBool("lit"));
}

}  // namespace
}  // namespace bl
