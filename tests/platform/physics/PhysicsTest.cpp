/*
 * Runs a whole engine with small scenes of boxes and ground, and checks where bodies end up, what
 * triggers and contacts report, and what rays hit. The fixture's helpers attach colliders and
 * bodies to objects, and the tests then advance time, mostly through run, so that the physics
 * world picks up what was added or moved. Results are read from object positions, from ray hits,
 * or from the strings a Listener has collected in order. Where a test changes something already in
 * the world, it runs at least one frame before it checks the outcome.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/CollisionGroups.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "support/Listener.h"

namespace bl {
namespace {

constexpr double kFrame = 1.0 / 30.0;

using testing::Listener;

class PhysicsTest : public ::testing::Test {
protected:
    Object* make(const std::string& name, glm::vec3 at, Object* parent = nullptr) {
        Object* o = engine.activeScene().create(name, parent);
        o->setLocalPosition(at);
        return o;
    }
    BoxCollider* box(Object* o, glm::vec3 size, bool trigger = false) {
        auto* c = o->add<BoxCollider>();
        c->setSize(size);
        c->setTrigger(trigger);
        return c;
    }
    // The tests add the body before its collider as well as after it, so neither order may matter.
    RigidBody* body(Object* o, float mass, bool kinematic = false) {
        auto* b = o->add<RigidBody>();
        b->mass = mass;
        b->isKinematic = kinematic;
        return b;
    }
    Object* ground() {
        Object* g = make("Ground", {0, 0, 0});
        g->add<MeshCollider>()->setPlane({200, 200});
        return g;
    }
    void run(double seconds) {
        // The small margin absorbs rounding in the sum of t: run(kFrame) gives exactly one frame
        // and run(4) gives 120. Without it, a t that adds up to a hair under the target would cost
        // one frame more.
        for (double t = 0; t < seconds - 1e-9; t += kFrame)
            engine.runFrame(kFrame);
    }
    PhysicsWorld& world() { return engine.need<PhysicsWorld>(); }

    Engine engine;
};

struct GroundCase {
    const char* name;
    bool triangles;
};

class GroundTest : public PhysicsTest, public ::testing::WithParamInterface<GroundCase> {};

TEST_P(GroundTest, FallingBoxComesToRestOnTheGround) {
    Object* g = make("Ground", {0, 0, 0});
    auto* mesh = g->add<MeshCollider>();
    if (GetParam().triangles) {
        mesh->vertices = {{-50, 0, -50}, {50, 0, -50}, {50, 0, 50}, {-50, 0, 50}};
        // Both triangles are wound so that their normals point up: for 0, 2, 1 the edges (100, 0,
        // 100) and (100, 0, 0) have the cross product (0, 10000, 0).
        mesh->triangles = {0, 2, 1, 0, 3, 2};
    } else {
        mesh->setPlane({100, 100});
    }
    Object* crate = make("Crate", {0, 5, 0});
    box(crate, {1, 1, 1});
    RigidBody* rb = body(crate, 20);

    run(4);
    EXPECT_NEAR(crate->position().y, 0.5f, 0.05f);
    EXPECT_LT(glm::length(rb->velocity()), 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Grounds, GroundTest,
                         ::testing::Values(GroundCase{"plane", false},
                                           GroundCase{"triangles", true}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(PhysicsTest, ChildCollidersShapeTheirParentsBody) {
    ground();
    Object* cart = make("Cart", {0, 3, 0});
    RigidBody* rb = body(cart, 50);
    // The only collider hangs 1 m below the body's origin, on a child.
    box(make("Skid", {0, -1, 0}, cart), {2, 0.5f, 2});
    run(3);
    // The skid's centre is 1 m below the cart and its half height is 0.25 m, so the cart's origin
    // rests at 1.25. Had the child's collider not joined the body, the cart would have fallen on.
    EXPECT_NEAR(cart->position().y, 1.25f, 0.05f);
    EXPECT_LT(glm::length(rb->velocity()), 0.05f);
}

TEST_F(PhysicsTest, DragScalesVelocityByTheRuleEachStep) {
    // Horizontal speed in the air changes only by drag.
    for (float drag : {0.0f, 0.5f, 3.0f, 15.0f}) {
        Object* o = make("Flyer", {0, 1000, 0});
        box(o, {1, 1, 1});
        RigidBody* rb = body(o, 10);
        rb->drag = drag;
        rb->setVelocity({10, 0, 0});
        const int steps = 50;
        for (int i = 0; i < steps; ++i)
            world().physicsStep(0.02);
        // The rule divides the velocity by 1 + drag * dt in every step. Drag 0.5 gives 1.01 to the
        // power 50, about 1.645, so 10 m/s falls to about 6.08; drag 0 must leave it at 10.
        const float expected = 10.0f / std::pow(1.0f + drag * 0.02f, float(steps));
        EXPECT_NEAR(rb->velocity().x, expected, 1e-3f * 10) << "drag " << drag;
        o->destroy();
        engine.runFrame(0);
    }
}

TEST_F(PhysicsTest, KinematicBodyFollowsItsObjectAndStaysPut) {
    Object* lift = make("Lift", {0, 2, 0});
    box(lift, {2, 0.2f, 2});
    body(lift, 100, true);
    run(1);
    EXPECT_NEAR(lift->position().y, 2.0f, 1e-5f);
    lift->setPosition({5, 3, 0});
    // One frame carries the new position over to the body; the ray then meets the top face at 3 +
    // 0.1.
    run(kFrame);
    auto hit = world().raycast({5, 10, 0}, {0, -1, 0}, 20);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object.get(), lift);
    EXPECT_NEAR(hit->point.y, 3.1f, 1e-3f);
}

TEST_F(PhysicsTest, WorldBoundsFollowTheBodyAndItsShape) {
    // AI cars ask for the bus's bounds every step; each answer must be the body's as it is now.
    Object* lift = make("Lift", {0, 2, 0});
    box(lift, {2, 0.2f, 2});
    RigidBody* rb = body(lift, 100, true);
    glm::vec3 lo, hi;
    // Before the first frame the body has no bounds to give and returns false, so callers must
    // check the result before they use lo and hi.
    EXPECT_FALSE(rb->worldBounds(lo, hi)) << "not built yet";
    run(kFrame);
    ASSERT_TRUE(rb->worldBounds(lo, hi));
    EXPECT_NEAR(lo.x, -1.0f, 0.1f);
    EXPECT_NEAR(hi.y, 2.1f, 0.1f);
    lift->setPosition({5, 3, 0});
    run(kFrame);
    ASSERT_TRUE(rb->worldBounds(lo, hi));
    EXPECT_NEAR(lo.x, 4.0f, 0.1f) << "moved";
    EXPECT_NEAR(hi.y, 3.1f, 0.1f);
    // Joins a body that is already built. The mast's centre is 2 above the lift at y = 3 and it is
    // 4 tall, so the top comes to 5 + 2 = 7, while lo.x stays at 4 because the mast is narrower
    // than the lift.
    box(make("Mast", {0, 2, 0}, lift), {0.2f, 4, 0.2f});
    run(kFrame);
    ASSERT_TRUE(rb->worldBounds(lo, hi));
    EXPECT_NEAR(hi.y, 7.0f, 0.1f) << "a part added, standing where it was";
    EXPECT_NEAR(lo.x, 4.0f, 0.1f);
}

// A mover that passes through a trigger volume once.
struct PassCase {
    const char* name;
    bool kinematic;
};

class TriggerPassTest : public PhysicsTest, public ::testing::WithParamInterface<PassCase> {};

TEST_P(TriggerPassTest, BothObjectsHearEnteredAndLeftExactlyOnce) {
    Object* zone = make("StopZone", {0, 2, 0});
    box(zone, {4, 4, 4}, true);
    auto* zoneEars = zone->add<Listener>();

    // Bus-like: a body with a collider of its own and one on a child, so two shapes touch.
    Object* bus = make("Bus", GetParam().kinematic ? glm::vec3(-20, 2, 0) : glm::vec3(0, 12, 0));
    box(bus, {2, 1, 6});
    Object* roof = make("Roof", {0, 1, 0}, bus);
    box(roof, {2, 1, 6});
    body(bus, 1000, GetParam().kinematic);
    auto* busEars = bus->add<Listener>();
    auto* roofEars = roof->add<Listener>();

    // The kinematic bus overlaps the zone from about x = -3 to 3 and moves 0.4 per frame, so it
    // spends some 15 frames inside; 120 frames take it from -20 to 28.
    if (GetParam().kinematic) {
        for (int i = 0; i < 120; ++i) {
            bus->setPosition(bus->position() + glm::vec3(0.4f, 0, 0));
            engine.runFrame(kFrame);
        }
    } else {
        run(4);  // falls straight through: nothing below
    }
    // Two shapes touch the zone, yet the overlap is reported per body: the bus is named once, and
    // the roof that holds the second collider hears nothing.
    EXPECT_EQ(zoneEars->heard, (std::vector<std::string>{"entered Bus", "left Bus"}));
    EXPECT_EQ(busEars->heard, (std::vector<std::string>{"entered StopZone", "left StopZone"}));
    EXPECT_TRUE(roofEars->heard.empty());
}

INSTANTIATE_TEST_SUITE_P(Movers, TriggerPassTest,
                         ::testing::Values(PassCase{"kinematic", true}, PassCase{"falling", false}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(PhysicsTest, RestingInsideATriggerIsOneEnteredWithoutFlicker) {
    ground();
    Object* zone = make("Zone", {0, 1, 0});
    box(zone, {6, 2, 6}, true);
    auto* ears = zone->add<Listener>();
    Object* crate = make("Crate", {0, 3, 0});
    box(crate, {1, 1, 1});
    body(crate, 20);
    // Six seconds cover the fall, the landing and a long rest. An overlap lost and found again
    // while the crate settles would show as an extra left and entered.
    run(6);
    EXPECT_EQ(ears->heard, (std::vector<std::string>{"entered Crate"}));
}

// What ends an overlap without the mover leaving.
struct CutCase {
    const char* name;
    void (*cut)(Object& zone, Object& mover);
};

class TriggerCutTest : public PhysicsTest, public ::testing::WithParamInterface<CutCase> {};

TEST_P(TriggerCutTest, ALeaverMidOverlapSendsNothingMore) {
    Object* zone = make("Zone", {0, 0, 0});
    box(zone, {4, 4, 4}, true);
    auto* zoneEars = zone->add<Listener>();
    Object* mover = make("Mover", {-6, 0, 0});
    box(mover, {1, 1, 1});
    body(mover, 10, true);
    // Held by handles because one case destroys the mover: a raw pointer would then dangle, while
    // a handle can be asked whether its target is still there.
    Handle<Listener> moverEars = mover->add<Listener>();
    ObjectHandle moving = mover->handle();

    // The boxes begin to overlap at x = -2.5, so the mover spends the last of its first 24 steps
    // inside the zone; 40 more steps bring it to x = 10, past the far edge, unless the cut removed
    // it.
    auto slide = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            if (moving) moving->setPosition(moving->position() + glm::vec3(0.25f, 0, 0));
            engine.runFrame(kFrame);
        }
    };
    slide(24);  // now at x = 0, inside
    ASSERT_EQ(zoneEars->heard, (std::vector<std::string>{"entered Mover"}));
    GetParam().cut(*zone, *mover);
    slide(40);  // and out the other side
    EXPECT_EQ(zoneEars->heard, (std::vector<std::string>{"entered Mover"}));
    if (moverEars) {
        EXPECT_EQ(moverEars->heard, (std::vector<std::string>{"entered Zone"}));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cuts, TriggerCutTest,
    ::testing::Values(
        CutCase{"TriggerDisabled",
                [](Object& zone, Object&) { zone.get<BoxCollider>()->setEnabled(false); }},
        CutCase{"MoverColliderDisabled",
                [](Object&, Object& mover) { mover.get<BoxCollider>()->setEnabled(false); }},
        CutCase{"MoverBodyDisabled",
                [](Object&, Object& mover) { mover.get<RigidBody>()->setEnabled(false); }},
        CutCase{"MoverDeactivated", [](Object&, Object& mover) { mover.setActive(false); }},
        CutCase{"MoverDestroyed", [](Object&, Object& mover) { mover.destroy(); }}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(PhysicsTest, DisablingATriggerFromItsOwnCallbackIsSafe) {
    // The stop zone switches itself off as the bus arrives, as the game's stops do.
    class OneShot : public Component {
    public:
        int entries = 0;
        void onTriggerEntered(Object&) override {
            ++entries;
            // Turns the trigger off while the overlap behind this callback is still being
            // reported: the zone has been told, the mover has not yet.
            object().get<BoxCollider>()->setEnabled(false);
        }
    };
    Object* zone = make("Zone", {0, 0, 0});
    box(zone, {4, 4, 4}, true);
    auto* shot = zone->add<OneShot>();
    Object* mover = make("Mover", {-6, 0, 0});
    box(mover, {1, 1, 1});
    body(mover, 10, true);
    auto* ears = mover->add<Listener>();
    // Sixty steps take the mover from x = -6 to 9, right through where the zone was, so a second
    // entry would have its chance to appear.
    for (int i = 0; i < 60; ++i) {
        mover->setPosition(mover->position() + glm::vec3(0.25f, 0, 0));
        engine.runFrame(kFrame);
    }
    EXPECT_EQ(shot->entries, 1);
    EXPECT_TRUE(ears->heard.empty());  // the zone had left before the mover's turn
}

TEST_F(PhysicsTest, RaysPassThroughTriggersToTheRoad) {
    ground();
    Object* zone = make("Zone", {0, 1, 0});
    box(zone, {10, 2, 10}, true);
    // No frame has run yet, so the ray must already find colliders that were just added. The
    // zone's top at y = 2 lies in its way, and the road is 5 below the start.
    auto hit = world().raycast({0, 5, 0}, {0, -1, 0}, 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name(), "Ground");
    EXPECT_NEAR(hit->distance, 5.0f, 1e-3f);
    EXPECT_NE(hit->body, nullptr);  // static ground is a body, so wheels can stand on it
    EXPECT_FALSE(world().raycast({0, 5, 0}, {0, 1, 0}, 10));
}

TEST_F(PhysicsTest, StaticCollidersFollowEveryChangeMadeAfterTheyJoined) {
    // A static block under a parent, probed by a ray from above after each change; the world
    // only looks again at what moved or whose settings were set.
    Object* base = make("Base", {0, 0, 0});
    Object* block = make("Block", {0, 1, 0}, base);
    BoxCollider* collider = box(block, {2, 2, 2});
    struct Case {
        const char* what;
        std::function<void()> change;
        float top;  // the block's top face, or below zero when the ray must miss
    };
    // The changes pile up, so their order matters. Off its parent the block keeps its world place
    // at y = 4; a height of 4 then puts the top at 6, and the centre offset puts it at 7. Scaled
    // by half in y, the offset counts 0.5 and the half height 1, which gives 5.5.
    const Case cases[] = {
        {"as placed", [] {}, 2},
        {"its parent raised",
         [&] {
             base->setLocalPosition({0, 3, 0});
         },
         5},
        {"taken off its parent", [&] { block->setParent(nullptr); }, 5},
        {"made taller",
         [&] {
             collider->setSize({2, 4, 2});
         },
         6},
        {"its centre moved",
         [&] {
             collider->setCenter({0, 1, 0});
         },
         7},
        {"moved aside",
         [&] {
             block->setLocalPosition({10, 4, 0});
         },
         -1},
        {"back, scaled",
         [&] {
             block->setLocalPosition({0, 4, 0});
             block->setLocalScale({1, 0.5f, 1});
         },
         5.5f},
        {"made a trigger", [&] { collider->setTrigger(true); }, -1},
    };
    for (const Case& c : cases) {
        c.change();
        run(kFrame);
        auto hit = world().raycast({0, 20, 0}, {0, -1, 0}, 30);
        EXPECT_EQ(hit.has_value(), c.top >= 0) << c.what;
        if (hit) {
            EXPECT_NEAR(20 - hit->distance, c.top, 1e-3f) << c.what;
        }
    }
}

TEST_F(PhysicsTest, WheelRaysFindALargeGroundEverywhere) {
    // Very large faces defeat Bullet's convex ray tests; the ground must hold up anyway.
    Object* g = make("Ground", {0, 0, 0});
    g->add<MeshCollider>()->setPlane({4000, 4000});
    for (float x : {-1990.0f, -1000.0f, -1.05f, 0.8f, 3.3f, 750.0f, 1990.0f}) {
        for (float z : {-1990.0f, -2.7f, 0.0f, 1234.5f, 1990.0f}) {
            // Starting at 0.73 with a length of 0.85, the ray ends only 0.12 under the surface,
            // and the outermost points lie 10 from the plane's edge.
            auto hit = world().raycast({x, 0.73f, z}, {0, -1, 0}, 0.85f);
            ASSERT_TRUE(hit) << x << ", " << z;
            EXPECT_NEAR(hit->point.y, 0.0f, 1e-3f) << x << ", " << z;
        }
    }
}

TEST_F(PhysicsTest, ContactFiresOncePerNewTouch) {
    Object* floor = ground();
    auto* floorEars = floor->add<Listener>();
    Object* crate = make("Crate", {0, 2, 0});
    box(crate, {1, 1, 1});
    body(crate, 20);
    auto* crateEars = crate->add<Listener>();

    run(4);  // lands, settles, falls asleep
    EXPECT_EQ(crateEars->heard, (std::vector<std::string>{"contact Ground"}));
    EXPECT_EQ(floorEars->heard, (std::vector<std::string>{"contact Crate"}));

    // Lifted clear of the floor, the crate must fall and touch anew, which makes a second contact
    // rather than a continued one.
    crate->setPosition({0, 3, 0});
    run(4);
    EXPECT_EQ(crateEars->heard, (std::vector<std::string>{"contact Ground", "contact Ground"}));
}

TEST_F(PhysicsTest, StaticColliderStopsAFallingBody) {
    Object* shelf = make("Shelf", {0, 1, 0});
    box(shelf, {4, 0.2f, 4});
    Object* crate = make("Crate", {0, 4, 0});
    box(crate, {1, 1, 1});
    body(crate, 20);
    run(3);
    EXPECT_NEAR(crate->position().y, 1.6f, 0.05f);
}

TEST_F(PhysicsTest, SolidRaysHitWhatBulletsWorldRayTestHits) {
    // The world's rays find pieces through a grid of its own; they must end where Bullet's own
    // ray test through the whole broadphase ends, on the same piece, whatever tree holds it.
    ground();
    std::vector<Object*> blocks;
    for (int i = 0; i < 40; ++i) {
        Object* b = make("Block", {float(i % 8) * 13 - 50, float(i % 3), float(i / 8) * 17 - 40});
        b->setLocalRotation(glm::angleAxis(0.3f * float(i), glm::vec3(0, 1, 0)));
        box(b, {1.0f + float(i % 4), 1.0f + float(i % 5), 2.0f + float(i % 3) * 9});
        blocks.push_back(b);
    }
    box(make("Wall", {0, 1, 55}), {1500, 2, 1});  // wider than the grid keeps in its cells
    box(make("Zone", {0, 1, 0}), {30, 2, 30}, true);
    Object* crate = make("Crate", {3, 4, 3});  // falls, rests and goes to sleep
    box(crate, {1, 1, 1});
    body(crate, 20);
    Object* mover = make("Mover", {-20, 0.5f, 20});
    box(mover, {4, 1, 2});
    body(mover, 1, true);
    Object* still = make("Still", {20, 0.5f, -20});  // a far traffic car, put to sleep
    box(still, {4, 1, 2});
    body(still, 1, true)->setAsleep(true);

    auto compare = [&](const char* when) {
        int hits = 0;
        for (float x = -70; x <= 70; x += 2.3f) {
            for (float z = -60; z <= 70; z += 2.9f) {
                const btVector3 from(x, 4, z);
                // Straight down, slanted down, and a long ray across to the mirrored x. The long
                // one stops at 1.2 and never reaches the ground, so it can miss, and misses have
                // to agree too.
                const btVector3 tos[] = {btVector3(x, -1, z), btVector3(x + 3, -1, z - 2),
                                         btVector3(-x, 1.2f, z + 1)};
                for (const btVector3& to : tos) {
                    btCollisionWorld::ClosestRayResultCallback bullet(from, to);
                    // Without this filter Bullet's test would also report the trigger zone, which
                    // a solid ray passes through.
                    bullet.m_collisionFilterGroup = collision::kQuery;
                    bullet.m_collisionFilterMask = collision::kSolid;
                    world().dynamics().rayTest(from, to, bullet);
                    const auto ours = world().castSolidRay(from, to, nullptr);
                    // A failed ASSERT returns from this lambda only, so the test would go on to
                    // its next compare.
                    ASSERT_EQ(ours.has_value(), bullet.hasHit())
                        << when << " at " << x << ", " << z;
                    if (!ours) continue;
                    ++hits;
                    // Equality is exact here: castSolidRay has to reach the same body, point and
                    // distance down to the last bit, so a change in its arithmetic can fail this
                    // even when the hit is right.
                    EXPECT_EQ(ours->body, btRigidBody::upcast(bullet.m_collisionObject)) << when;
                    EXPECT_EQ(ours->point, toGlm(bullet.m_hitPointWorld)) << when;
                    EXPECT_EQ(ours->distance,
                              float((to - from).length() * bullet.m_closestHitFraction))
                        << when;
                }
            }
        }
        // Two ray tests that both missed everywhere would agree as well; this rules that out.
        EXPECT_GT(hits, 1000) << when;
    };
    run(kFrame);
    compare("just built");
    for (int i = 0; i < 60; ++i) {
        mover->setLocalPosition({-20 + float(i) * 0.2f, 0.5f, 20});
        run(kFrame);
    }
    compare("settled, one body moving");
    // Block 3 comes from x = -11, z = -40 to the middle, and block 9 drops out. A piece still
    // found at its old place, or missed at its new one, shows up as a difference from Bullet.
    blocks[3]->setLocalPosition({0, 0, 0});
    blocks[9]->get<BoxCollider>()->setEnabled(false);
    run(kFrame);
    compare("a block moved and one gone");
    run(3);
    compare("settled again, the crate asleep");
}

}  // namespace
}  // namespace bl
