/*
 * Checks the order in which components hear of creation, activation, frames and destruction, and
 * how objects keep their world transforms through a changing hierarchy. The lifecycle tests build
 * objects in a scene the engine is not running yet, hand it over, step frames and compare a shared
 * journal with the exact run of hooks. The transform tests work in the engine's own active scene
 * and compare kept world values with ones rebuilt from the local values, and a move log with world
 * version numbers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/MoveLog.h"

namespace bl {
namespace {

// Shared by the recorders of all objects, so entries stand in the order the hooks ran; the fixture
// empties it before each test.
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

    Recorder* make(const std::string& label, Object* parent = nullptr, bool active = true) {
        Object* o = scene->create(label, parent);
        o->setActive(active);
        auto* r = o->add<Recorder>();
        // Set after add, yet onCreate sees it: the scene is not running, and the hook waits until
        // setActiveScene starts it.
        r->label = label;
        return r;
    }

    std::unique_ptr<Scene> fresh() { return std::make_unique<Scene>(engine, "Test", 1); }

    // Declared first because pending is built from it, and so destroyed after any scene the
    // fixture still owns.
    Engine engine;
    std::unique_ptr<Scene> pending = fresh();
    // Stays valid after a test moves pending into the engine: the move passes on ownership and
    // leaves the Scene where it is.
    Scene* scene = pending.get();
};

TEST_F(LifecycleTest, SceneStartCreatesEverythingBeforeAnyFirstFrame) {
    make("a");
    make("b");
    engine.setActiveScene(std::move(pending));
    engine.runFrame(0.1);
    // Create and enabled come in pairs, object by object. The first frame then goes in two passes
    // within one runFrame: onFirstFrame for both, then onFrame for both.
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
    // The second activation brings only enabled, as create and first have already run. There is a
    // single frame entry because the object was off for the last runFrame, and no frame follows
    // the last activation.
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
    // Drops the entries made by creation and by the switch-off, leaving only what the next frame
    // might add.
    journal.clear();
    engine.runFrame(0.1);
    EXPECT_TRUE(journal.empty());
}

TEST_F(LifecycleTest, HandlesReadEmptyOnceTheTargetIsDestroyed) {
    Recorder* r = make("doomed");
    Recorder* kid = make("kid", &r->object());
    engine.setActiveScene(std::move(pending));
    // Handles are taken while the components live; after the frame that ends the destruction, r
    // and kid dangle and only the handles may be asked.
    ObjectHandle object = r->object().handle();
    Handle<Recorder> component = r->handle<Recorder>();
    Handle<Recorder> child = kid->handle<Recorder>();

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
    // The swap destroys the old objects at once: dropped reads empty with no frame run in between,
    // unlike after destroy().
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

// The manager leaves the scene's roots while the scene is still starting them. The root after it
// must be neither skipped nor created twice, which the exact journal would show.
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
    // A quarter turn about y takes +z to +x, so the child's local (0, 0, 5) becomes (5, 0, 0), and
    // the parent's 10 brings x to 15.
    parent->setLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    child->setLocalPosition({0, 0, 5});
    glm::vec3 p = child->position();
    EXPECT_NEAR(p.x, 15, 1e-4);
    EXPECT_NEAR(p.z, 0, 1e-4);

    child->setPosition({1, 2, 3});
    EXPECT_NEAR(glm::distance(child->position(), glm::vec3(1, 2, 3)), 0, 1e-4);
    // Losing the parent keeps the world position, so the local values have to change to match.
    child->setParent(nullptr);
    EXPECT_NEAR(glm::distance(child->position(), glm::vec3(1, 2, 3)), 0, 1e-4);
    EXPECT_EQ(child->path(), "/child");
}

// Top, middle and leaf hung one under the next, and another root beside them.
struct Chain {
    // The members build on one another in declaration order: the engine, its active scene, then
    // each parent before its child.
    Engine engine;
    Scene& scene = engine.activeScene();
    Object* top = scene.create("top");
    Object* middle = scene.create("middle", top);
    Object* leaf = scene.create("leaf", middle);
    Object* other = scene.create("other");
};

TEST(Transform, KeptWorldValuesAreDerivedAgainAfterEveryKindOfMove) {
    // The grandchild's matrix and rotation, and its parent's inverse (through a placement in
    // world terms), are read and kept before each change, then compared with ones built from
    // scratch through the chain; its version must change with them.
    Chain chain;
    // Named pointers, not a structured binding: the cases' lambdas capture them.
    Object *top = chain.top, *middle = chain.middle, *leaf = chain.leaf, *other = chain.other;
    other->setLocalPosition({0, 7, 0});
    leaf->setLocalPosition({0, 0, 2});
    // Multiplies local matrices from the object up to its root, each parent's on the left, which
    // gives the world matrix without using any kept value.
    auto fromScratch = [](const Object* o) {
        glm::mat4 m(1.0f);
        for (; o; o = o->parent()) {
            m = glm::translate(glm::mat4(1.0f), o->localPosition()) *
                glm::mat4_cast(o->localRotation()) * glm::scale(glm::mat4(1.0f), o->localScale()) *
                m;
        }
        return m;
    };
    auto turnFromScratch = [](const Object* o) {
        glm::quat q(1.0f, 0.0f, 0.0f, 0.0f);
        for (; o; o = o->parent())
            q = o->localRotation() * q;
        return q;
    };
    auto near = [](const glm::mat4& a, const glm::mat4& b) {
        for (int c = 0; c < 4; ++c) {
            if (glm::any(glm::greaterThan(glm::abs(a[c] - b[c]), glm::vec4(1e-5f)))) return false;
        }
        return true;
    };
    struct Move {
        const char* what;
        std::function<void()> move;
        bool keepsWorld;  // a new parent keeps the world position and rotation
    };
    // Each move acts on what the earlier ones left, so the order matters: middle goes under other
    // before other is moved, and becomes a root before it is moved as one.
    const Move moves[] = {
        {"top moved",
         [&] {
             top->setLocalPosition({3, 0, 0});
         },
         false},
        {"middle turned",
         [&] { middle->setLocalRotation(glm::angleAxis(1.0f, glm::vec3(0, 1, 0))); }, false},
        {"leaf scaled",
         [&] {
             leaf->setLocalScale({2, 2, 2});
         },
         false},
        {"leaf placed in the world",
         [&] {
             leaf->setPosition({1, 1, 1});
         },
         false},
        {"middle under another parent", [&] { middle->setParent(other); }, true},
        {"the new parent moved",
         [&] {
             other->setLocalPosition({0, -4, 0});
         },
         false},
        {"middle made a root", [&] { middle->setParent(nullptr); }, true},
        {"middle moved as a root",
         [&] {
             middle->setLocalPosition({5, 5, 5});
         },
         false},
    };
    for (const Move& m : moves) {
        // Leaves the leaf where it is but needs the parent's inverse, so that gets kept. Without
        // these reads a value that a move fails to mark stale could go unnoticed, having never
        // been kept.
        leaf->setPosition(leaf->position());
        leaf->rotation();
        const glm::mat4 before = leaf->worldMatrix();
        const uint32_t version = leaf->worldVersion();
        m.move();
        // A quaternion and its negative stand for the same turn, hence the absolute value of the
        // dot product.
        EXPECT_LT(1 - std::abs(glm::dot(leaf->rotation(), turnFromScratch(leaf))), 1e-6f) << m.what;
        const glm::mat4 after = leaf->worldMatrix();
        EXPECT_TRUE(near(after, fromScratch(leaf))) << m.what;
        EXPECT_EQ(near(after, before), m.keepsWorld) << m.what;
        // The version changes even when a new parent leaves the world matrix as it was. A
        // different version therefore means the matrix may have changed, not that it did.
        EXPECT_NE(leaf->worldVersion(), version) << m.what;
        // Placing the leaf goes through the parent's inverse, so a stale one would land it
        // elsewhere. The leaf ends each round at a new spot, which is why before is read afresh.
        const glm::vec3 spot = leaf->position() + glm::vec3(0.5f, -1, 2);
        leaf->setPosition(spot);
        EXPECT_LT(glm::distance(leaf->position(), spot), 1e-4f) << m.what;
    }
    const uint32_t still = leaf->worldVersion();
    other->setLocalPosition({9, 9, 9});  // no longer above the leaf
    EXPECT_EQ(leaf->worldVersion(), still);
}

TEST(Transform, AMoveLogListsEachWatchedObjectWhoseWorldChangedOnce) {
    // Moves, reparentings and reads in a fixed pseudo-random order, the log taken now and then:
    // a watched object must be listed, once, exactly when its world version changed since the
    // last take, whether or not its matrix (or a parent's) was read in between.
    Chain chain;
    Object *top = chain.top, *middle = chain.middle, *leaf = chain.leaf, *other = chain.other;
    Object* all[] = {top, middle, leaf, other};
    MoveLog log;
    Object* watched[] = {middle, leaf};
    // The world version of each watched object at the last take; a difference means a listing is
    // due.
    uint32_t versions[2];
    for (int w = 0; w < 2; ++w) {
        watched[w]->worldMatrix();
        log.watch(*watched[w]);
        log.watch(*watched[w]);  // watching again changes nothing
        versions[w] = watched[w]->worldVersion();
    }
    std::vector<ObjectHandle> listed;
    uint32_t seed = 12345;
    // A linear congruential generator. Unsigned arithmetic wraps modulo 2^32, so each run draws
    // the same numbers, and the upper bits are used because the low ones repeat after short
    // periods.
    auto next = [&](uint32_t n) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 16) % n;
    };
    for (int step = 0; step < 400; ++step) {
        Object* o = all[next(4)];
        // Draws 4 and 5 both fall to the default, so about a third of the steps only read a
        // matrix.
        switch (next(6)) {
            case 0: o->setLocalPosition(glm::vec3(float(next(5)), 0, 0)); break;
            case 1: o->setLocalRotation(glm::angleAxis(float(next(5)), glm::vec3(0, 1, 0))); break;
            case 2: o->setPosition(glm::vec3(0, float(next(5)), 0)); break;
            case 3:
                // Only middle changes parent, so no cycle can form. Its first change takes it from
                // top for good; after that it alternates between other and no parent.
                if (o == middle) middle->setParent(middle->parent() ? nullptr : other);
                break;
            default: o->worldMatrix(); break;
        }
        // The log is taken on about one step in five, so several moves of one object can pile up
        // and must still give a single entry.
        if (next(5) != 0) continue;
        // The same vector is passed each time and must come back holding only the changes since
        // the last take, or the counts below would be too high.
        log.take(listed);
        for (int w = 0; w < 2; ++w) {
            const auto times = std::count(listed.begin(), listed.end(), watched[w]->handle());
            const bool changed = watched[w]->worldVersion() != versions[w];
            EXPECT_EQ(times, changed ? 1 : 0) << watched[w]->name() << " at step " << step;
            versions[w] = watched[w]->worldVersion();
        }
        // Neither of these is watched, so they must stay off the list even when their own moves
        // are what changed middle and leaf.
        EXPECT_EQ(std::count(listed.begin(), listed.end(), top->handle()) +
                      std::count(listed.begin(), listed.end(), other->handle()),
                  0);
    }
}

}  // namespace
}  // namespace bl
