/*
 * Pins down when the engine calls component hooks and when objects stop existing. Recorder
 * components write their hooks to a shared journal, and the tests compare it with the exact
 * expected order. Scenes are filled while still pending and handed to the engine with
 * setActiveScene, which is what sets the hooks going. The later tests cover handles, scene swaps
 * and world transforms.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"

namespace bl {
namespace {

// Shared by all recorders and outlives each fixture, so SetUp has to empty it.
std::vector<std::string> journal;

// Writes every hook it sees to the journal, tagged with its own name.
class Recorder : public Component {
public:
    std::string label;
    void onCreate() override { journal.push_back(label + ".create"); }
    void onEnabled() override { journal.push_back(label + ".enabled"); }
    void onDisabled() override { journal.push_back(label + ".disabled"); }
    void onFirstFrame() override { journal.push_back(label + ".first"); }
    void onFrame() override { journal.push_back(label + ".frame"); }
    void onDestroyed() override { journal.push_back(label + ".destroyed"); }
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { journal.clear(); }

    // Works only on the pending scene: the label is set after add, and onCreate must not run
    // before that or it would be logged without a name. The active flag is set before the
    // component is added, so an inactive object never counts as active with a recorder on it.
    Recorder* make(const std::string& label, Object* parent = nullptr, bool active = true) {
        Object* o = scene->create(label, parent);
        o->setActive(active);
        auto* r = o->add<Recorder>();
        r->label = label;
        return r;
    }

    std::unique_ptr<Scene> fresh() { return std::make_unique<Scene>(engine, "Test", 1); }

    Engine engine;
    std::unique_ptr<Scene> pending = fresh();
    // Stays usable after pending has been moved into the engine, because the move passes on
    // ownership and leaves the Scene where it is.
    Scene* scene = pending.get();
};

TEST_F(LifecycleTest, SceneStartCreatesEverythingBeforeAnyFirstFrame) {
    make("a");
    make("b");
    engine.setActiveScene(std::move(pending));
    engine.runFrame(0.1);
    // Create and enabled come in pairs, object by object, but every first-frame hook runs before
    // any frame hook.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.create", "a.enabled", "b.create", "b.enabled",
                                                 "a.first", "b.first", "a.frame", "b.frame"}));
}

TEST_F(LifecycleTest, InactiveObjectIsCreatedOnFirstActivationAndGetsNoFrames) {
    Recorder* late = make("late", nullptr, false);
    engine.setActiveScene(std::move(pending));
    engine.runFrame(0.1);
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(late->created());

    late->object().setActive(true);
    engine.runFrame(0.1);
    late->object().setActive(false);
    engine.runFrame(0.1);
    late->object().setActive(true);
    // The second activation logs only enabled, and does so at once without a frame. Create and
    // first happen once in a component's life, and the frame run while inactive adds nothing.
    EXPECT_EQ(journal, (std::vector<std::string>{"late.create", "late.enabled", "late.first",
                                                 "late.frame", "late.disabled", "late.enabled"}));
}

TEST_F(LifecycleTest, ParentDeactivationReachesChildren) {
    Recorder* parent = make("parent");
    Recorder* child = make("child", &parent->object());
    engine.setActiveScene(std::move(pending));
    engine.runFrame(0.1);
    parent->object().setActive(false);
    EXPECT_FALSE(child->object().activeInHierarchy());
    EXPECT_TRUE(child->object().activeSelf());
    // Drops the hooks logged so far, the disabling included, so that anything found afterwards
    // comes from the frame.
    journal.clear();
    engine.runFrame(0.1);
    EXPECT_TRUE(journal.empty());
}

TEST_F(LifecycleTest, HandlesReadEmptyOnceTheTargetIsDestroyed) {
    Recorder* r = make("doomed");
    Recorder* kid = make("kid", &r->object());
    engine.setActiveScene(std::move(pending));
    ObjectHandle object = r->object().handle();
    Handle<Recorder> component = r->handle<Recorder>();
    Handle<Recorder> child = kid->handle<Recorder>();

    // Only the parent is destroyed here; the kid's handle must empty too, since children go with
    // their parent.
    r->object().destroy();
    EXPECT_TRUE(object) << "destruction waits for the end of the frame";
    engine.runFrame(0.1);
    EXPECT_FALSE(object);
    EXPECT_FALSE(component);
    EXPECT_FALSE(child);
    EXPECT_EQ(object.get(), nullptr);

    // A new object in the freed slot is not reachable through the old handle.
    Object* reuse = engine.activeScene().create("reuse");
    EXPECT_FALSE(object);
    EXPECT_TRUE(reuse->handle());
}

TEST_F(LifecycleTest, SceneSwapDestroysOldObjectsButNotPersistentOnes) {
    Recorder* keep = make("keep");
    Recorder* drop = make("drop");
    engine.setActiveScene(std::move(pending));
    engine.keepAcrossLoads(keep->object());
    Handle<Recorder> kept = keep->handle<Recorder>();
    Handle<Recorder> dropped = drop->handle<Recorder>();
    // No frame is run after the swap: the old scene's objects are gone as soon as setActiveScene
    // returns, unlike those ended by destroy().
    engine.setActiveScene(fresh());
    EXPECT_TRUE(kept);
    EXPECT_FALSE(dropped);
    EXPECT_TRUE(kept->object().activeInHierarchy());
}

// Moves its object to the persistent scene as soon as it is created, as a run-long manager does.
class KeepsItself : public Component {
public:
    void onCreate() override { engine().keepAcrossLoads(object()); }
};

// The manager leaves the scene's roots while the scene is still starting them. A plain walk by
// index would then step over "next", the root that moves into its place.
TEST_F(LifecycleTest, ARootThatKeepsItselfOnStartLeavesTheNextRootStarting) {
    scene->create("manager")->add<KeepsItself>();
    Recorder* next = make("next");
    Recorder* last = make("last");
    engine.setActiveScene(std::move(pending));
    EXPECT_TRUE(next->object().activeInHierarchy());
    EXPECT_TRUE(last->object().activeInHierarchy());
    EXPECT_EQ(journal, (std::vector<std::string>{"next.create", "next.enabled", "last.create",
                                                 "last.enabled"}));
}

TEST(Transform, WorldValuesFollowTheParent) {
    Engine engine;
    Object* parent = engine.activeScene().create("parent");
    Object* child = engine.activeScene().create("child", parent);
    parent->setLocalPosition({10, 0, 0});
    parent->setLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    child->setLocalPosition({0, 0, 5});
    // A quarter turn about y carries the child's (0, 0, 5) to (5, 0, 0), and the parent's offset
    // of 10 makes that 15.
    glm::vec3 p = child->position();
    EXPECT_NEAR(p.x, 15, 1e-4);
    EXPECT_NEAR(p.z, 0, 1e-4);

    child->setPosition({1, 2, 3});
    EXPECT_NEAR(glm::distance(child->position(), glm::vec3(1, 2, 3)), 0, 1e-4);
    // Detaching keeps the world position, so the local position has to be recomputed from the
    // parent's transform.
    child->setParent(nullptr);
    EXPECT_NEAR(glm::distance(child->position(), glm::vec3(1, 2, 3)), 0, 1e-4);
    EXPECT_EQ(child->path(), "/child");
}

}  // namespace
}  // namespace bl
