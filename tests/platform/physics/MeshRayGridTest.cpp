#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <ostream>
#include <random>
#include <string>

#include <btBulletCollisionCommon.h>

#include "platform/physics/MeshRayGrid.h"

namespace {

using bl::MeshRayGrid;

struct Ground {
    const char* name;
    float size;    // metres across
    int tiles;     // along each side
    float bumps;   // height of the noise on the corners
    float turn;    // the object's turn about the vertical, radians
    btVector3 at;  // the object's place
};

void PrintTo(const Ground& g, std::ostream* os) { *os << g.name; }

// Each ray through the grid must end where Bullet's own ray test of the same object ends: the
// same fraction, normal and point to the bit, or nothing for both. Rays on the tiles' shared
// edges and corners meet two triangles at once, where the order they are tested in decides.
class MeshRayGridTest : public ::testing::TestWithParam<Ground> {};

TEST_P(MeshRayGridTest, EndsWhereBulletsRayTestEnds) {
    const Ground& g = GetParam();
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
    auto mesh = std::make_unique<btTriangleMesh>();
    const float step = g.size / float(g.tiles);
    auto corner = [&](int i, int k) {
        // The same corner always gets the same height.
        std::mt19937 at(unsigned(i * 7919 + k));
        std::uniform_real_distribution<float> h(-1.0f, 1.0f);
        return btVector3(float(i) * step - g.size / 2, g.bumps * h(at),
                         float(k) * step - g.size / 2);
    };
    for (int i = 0; i < g.tiles; ++i) {
        for (int k = 0; k < g.tiles; ++k) {
            mesh->addTriangle(corner(i, k), corner(i, k + 1), corner(i + 1, k + 1));
            mesh->addTriangle(corner(i, k), corner(i + 1, k + 1), corner(i + 1, k));
        }
    }
    btBvhTriangleMeshShape shape(mesh.get(), true);
    MeshRayGrid grid(shape);
    btCollisionObject object;
    object.setCollisionShape(&shape);
    object.setWorldTransform(btTransform(btQuaternion(btVector3(0, 1, 0), g.turn), g.at));

    std::uniform_real_distribution<float> across(-g.size / 2 - 5, g.size / 2 + 5);
    std::uniform_int_distribution<int> onGrid(-2, g.tiles + 2);
    int hits = 0;
    for (int n = 0; n < 4000; ++n) {
        btVector3 from;
        btVector3 to;
        const int kind = n % 4;
        if (kind == 0) {  // a wheel's: short and down
            from = btVector3(across(rng), 0.6f, across(rng));
            to = from - btVector3(0.05f * noise(rng), 1.4f, 0.05f * noise(rng));
        } else if (kind == 1) {  // down onto a shared edge or corner of the mesh
            const btVector3 c = corner(onGrid(rng), onGrid(rng));
            from = btVector3(c.x(), g.bumps + 2, c.z() + (n % 8 == 1 ? 0.0f : step * 0.5f));
            to = from - btVector3(0, 2 * g.bumps + 4, 0);
        } else if (kind == 2) {  // long and slanting, over many cells
            from = btVector3(across(rng), 30, across(rng));
            to = btVector3(across(rng), -30, across(rng));
        } else {  // sideways, level with the ground
            from = btVector3(across(rng), 0.2f * noise(rng), across(rng));
            to = from + btVector3(20 * noise(rng), 0, 20 * noise(rng));
        }
        // Rays are given in world terms; the grid's mesh sits where the object does.
        const btTransform place = object.getWorldTransform();
        from = place * from;
        to = place * to;
        btTransform fromT(btQuaternion::getIdentity(), from);
        btTransform toT(btQuaternion::getIdentity(), to);
        btCollisionWorld::ClosestRayResultCallback bullet(from, to);
        btCollisionWorld::rayTestSingle(fromT, toT, &object, &shape, object.getWorldTransform(),
                                        bullet);
        btCollisionWorld::ClosestRayResultCallback ours(from, to);
        grid.rayTest(fromT, toT, object, ours);
        ASSERT_EQ(bullet.hasHit(), ours.hasHit()) << "ray " << n;
        if (!bullet.hasHit()) continue;
        ++hits;
        ASSERT_EQ(0, std::memcmp(&bullet.m_closestHitFraction, &ours.m_closestHitFraction,
                                 sizeof(btScalar)))
            << "ray " << n;
        ASSERT_EQ(
            0, std::memcmp(&bullet.m_hitNormalWorld, &ours.m_hitNormalWorld, 3 * sizeof(btScalar)))
            << "ray " << n;
        ASSERT_EQ(0,
                  std::memcmp(&bullet.m_hitPointWorld, &ours.m_hitPointWorld, 3 * sizeof(btScalar)))
            << "ray " << n;
    }
    EXPECT_GT(hits, 1000);
}

INSTANTIATE_TEST_SUITE_P(
    Grounds, MeshRayGridTest,
    ::testing::Values(Ground{"town_plane", 400, 10, 0, 0, btVector3(0, 0, 0)},
                      Ground{"fine_bumpy_ground", 120, 60, 0.4f, 0, btVector3(0, 0, 0)},
                      Ground{"turned_and_moved", 200, 25, 0.2f, 0.7f, btVector3(35, 1.5f, -80)},
                      Ground{"one_huge_tile", 3000, 1, 0, 0, btVector3(0, 0, 0)}),
    [](const ::testing::TestParamInfo<Ground>& p) { return std::string(p.param.name); });

}  // namespace
