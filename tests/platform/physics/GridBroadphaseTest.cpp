/*
 * Plays one random scene into Bullet's btDbvtBroadphase and into GridBroadphase, and fails at the
 * first round where they differ. Twin forwards each create, move, destroy and step to both sides,
 * so a proxy index means the same box in each. The parameterized test lays out still pieces and
 * movers, steps once, then for 300 rounds moves the bodies, sometimes replaces one, and compares
 * new-pair counts, resting leaves and the ordered pair lists.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <btBulletCollisionCommon.h>

#include "platform/physics/CollisionGroups.h"
#include "platform/physics/GridBroadphase.h"

namespace {

using bl::GridBroadphase;
namespace collision = bl::collision;

// Bullet's own broadphase and ours, fed the same calls; they must keep the same pairs in the same
// order and count them alike, or the world steps differently.
struct Twin {
    Twin() : dispatcher(&config) {}
    // The broadphases free their trees but not the proxies still in them.
    ~Twin() {
        // Taking the last proxy each time keeps the remaining indices valid. This body runs before
        // the members are destroyed, so the dispatcher and both broadphases are still alive for
        // the calls.
        while (!proxies.empty())
            destroy(proxies.size() - 1);
    }
    // Declared before the dispatcher, which is built from its address and must be destroyed first.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase bullet;
    GridBroadphase grid;
    std::vector<std::pair<btBroadphaseProxy*, btBroadphaseProxy*>> proxies;

    void create(const btVector3& lo, const btVector3& hi, int group, int mask) {
        proxies.emplace_back(bullet.createProxy(lo, hi, 0, nullptr, group, mask, &dispatcher),
                             grid.createProxy(lo, hi, 0, nullptr, group, mask, &dispatcher));
    }
    void move(size_t i, const btVector3& lo, const btVector3& hi) {
        bullet.setAabb(proxies[i].first, lo, hi, &dispatcher);
        grid.setAabb(proxies[i].second, lo, hi, &dispatcher);
    }
    void destroy(size_t i) {
        bullet.destroyProxy(proxies[i].first, &dispatcher);
        grid.destroyProxy(proxies[i].second, &dispatcher);
        // Every later proxy moves down one place, so a caller that keeps indices must lower those
        // above i.
        proxies.erase(proxies.begin() + long(i));
    }
    void step() {
        bullet.calculateOverlappingPairs(&dispatcher);
        grid.calculateOverlappingPairs(&dispatcher);
    }
    // Pairs are compared by unique id because the two sides own different proxy objects. The ids
    // agree only as long as both sides create their proxies in the same order.
    static std::vector<std::pair<int, int>> pairsOf(btDbvtBroadphase& b) {
        std::vector<std::pair<int, int>> out;
        btBroadphasePairArray& pairs = b.getOverlappingPairCache()->getOverlappingPairArray();
        for (int i = 0; i < pairs.size(); ++i)
            out.emplace_back(pairs[i].m_pProxy0->m_uniqueId, pairs[i].m_pProxy1->m_uniqueId);
        return out;
    }
};

struct Scene {
    const char* name;
    int pieces;   // resting pieces laid out over the ground
    int movers;   // bodies of each moving kind
    float speed;  // metres a step
    bool churn;   // bodies come and go
    int wide;     // pieces spanning many cells (a terrain, the whole town's ground)
};

// GoogleTest calls this to show the parameter by name in its messages.
void PrintTo(const Scene& s, std::ostream* os) { *os << s.name; }

class GridBroadphaseTest : public ::testing::TestWithParam<Scene> {};

TEST_P(GridBroadphaseTest, KeepsBulletsPairsInBulletsOrder) {
    const Scene& s = GetParam();
    Twin twin;
    // A fixed seed repeats the same scene on each run, so a failing round can be reproduced.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> place(-120.0f, 120.0f);
    std::uniform_real_distribution<float> size(0.5f, 12.0f);
    auto box = [&](btVector3 at, float half) {
        return std::make_pair(at - btVector3(half, half * 0.5f, half),
                              at + btVector3(half, half * 0.5f, half));
    };
    for (int i = 0; i < s.pieces; ++i) {
        auto [lo, hi] = box(btVector3(place(rng), 0, place(rng)), size(rng));
        // Pieces 0, 7, 14 and so on are triggers, so the group and mask filter is exercised too.
        const bool trigger = i % 7 == 0;
        twin.create(lo, hi, trigger ? collision::kTrigger : collision::kStatic,
                    trigger ? collision::kTriggerMask : collision::kStaticMask);
    }
    // These cover the whole area where bodies are placed. The tops differ, 0.1 for the first and
    // 1.1 for the second.
    for (int i = 0; i < s.wide; ++i)
        twin.create(btVector3(-500, -2, -500), btVector3(500, 0.1f + float(i), 500),
                    collision::kStatic, collision::kStaticMask);
    struct Mover {
        size_t index;
        btVector3 at;
        btVector3 heading;
        float half;
    };
    std::vector<Mover> movers;
    auto addMover = [&](int kind) {
        const btVector3 at(place(rng), 0.5f, place(rng));
        const float half = kind == 0 ? 6.0f : 2.2f;
        auto [lo, hi] = box(at, half);
        twin.create(lo, hi, kind == 0 ? collision::kDynamic : collision::kKinematic,
                    kind == 0 ? collision::kDynamicMask : collision::kKinematicMask);
        // The draw serves as an angle in radians; cosine and sine wrap it and give a heading of
        // length 1, so speed is the distance per step.
        const float angle = place(rng);
        movers.push_back(
            {twin.proxies.size() - 1, at, btVector3(std::cos(angle), 0, std::sin(angle)), half});
    };
    for (int i = 0; i < s.movers; ++i) {
        addMover(0);
        addMover(1);
    }
    twin.step();

    std::uniform_int_distribution<int> roll(0, 9);
    for (int round = 0; round < 300; ++round) {
        for (Mover& m : movers) {
            // Of ten equal outcomes one skips the call, one jumps, one rewrites the same bounds
            // and seven travel on.
            const int r = roll(rng);
            if (r == 0) continue;  // stands still, and in time comes to rest
            if (r == 1) {
                m.at = btVector3(place(rng), 0.5f, place(rng));  // put somewhere else
            } else if (r == 2) {
                // bounds written again unchanged
            } else {
                m.at += m.heading * s.speed;
            }
            auto [lo, hi] = box(m.at, m.half);
            twin.move(m.index, lo, hi);
        }
        // Rounds 5, 15, 25 and so on swap the newest mover for one of the other kind: round 5
        // removes a kinematic body and adds a dynamic one, round 15 does the reverse.
        if (s.churn && round % 10 == 5) {
            const size_t gone = movers.back().index;
            movers.pop_back();
            for (Mover& m : movers) {
                if (m.index > gone) --m.index;
            }
            twin.destroy(gone);
            addMover(round % 20 == 5 ? 0 : 1);
        }
        // Must be compared before the step, because Bullet resets this counter while collecting
        // pairs.
        ASSERT_EQ(twin.bullet.m_newpairs, twin.grid.m_newpairs) << "round " << round;
        twin.step();
        // Set 1 is Bullet's tree of proxies that have come to rest, so both sides must retire
        // bodies at the same time.
        ASSERT_EQ(twin.bullet.m_sets[1].m_leaves, twin.grid.m_sets[1].m_leaves);
        ASSERT_EQ(Twin::pairsOf(twin.bullet), Twin::pairsOf(twin.grid)) << "round " << round;
    }
    // Two empty lists would also be equal; this proves the scene produced pairs.
    EXPECT_FALSE(Twin::pairsOf(twin.grid).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, GridBroadphaseTest,
    ::testing::Values(Scene{"town", 400, 8, 0.4f, false, 1},
                      Scene{"busy_town_with_traffic_coming_and_going", 400, 20, 0.3f, true, 2},
                      Scene{"fast_bodies_few_pieces", 30, 6, 6.0f, true, 0},
                      Scene{"crowded_yard", 60, 25, 0.1f, false, 0}),
    [](const ::testing::TestParamInfo<Scene>& p) { return std::string(p.param.name); });

}  // namespace
