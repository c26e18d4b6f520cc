/*
 * Tests terrain colliders from file to physics: each test writes raw height files into a temporary
 * content folder, puts a HeightfieldCollider on an object and lets the engine load it. Results are
 * read back through rays, a falling crate, the loaded grid and the last log line. The collider's
 * fields have to be set before the first frame, ray or direct Load, since that is when the tests
 * expect the file to be read.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/HeightfieldCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/SceneLoader.h"

namespace bl {
namespace {

namespace fs = std::filesystem;

// An engine whose content folder is a fresh temporary one, for terrain files written by a test.
class HeightfieldTest : public ::testing::Test {
protected:
    HeightfieldTest() {
        std::string pattern = (fs::temp_directory_path() / "busline-terrain-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs the writable string, and the
        // finished name is taken from its result.
        m_root = mkdtemp(pattern.data());
        fs::create_directories(m_root / "terrain");
        // The registry comes first because the scene loader is constructed with a reference to it.
        auto& registry = engine.addSystem(std::make_unique<Registry>());
        engine.addSystem(std::make_unique<SceneLoader>(engine, registry, m_root));
    }
    ~HeightfieldTest() override { fs::remove_all(m_root); }

    // Writes each float as four bytes, lowest first, whatever the byte order of the host: 1.0f has
    // the bits 0x3F800000 and becomes 00 00 80 3F.
    void write(const std::string& name, const std::vector<float>& values) {
        std::vector<unsigned char> bytes;
        for (float v : values) {
            uint32_t bits;
            std::memcpy(&bits, &v, 4);
            for (int i = 0; i < 4; ++i)
                bytes.push_back(static_cast<unsigned char>(bits >> (8 * i)));
        }
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a collider can read it.
        std::ofstream(m_root / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    HeightfieldCollider* terrain(const std::string& file, int columns, int rows,
                                 glm::vec3 at = glm::vec3(0.0f)) {
        Object* o = engine.activeScene().create("Ground");
        o->setLocalPosition(at);
        auto* t = o->add<HeightfieldCollider>();
        t->file = file;
        t->columns = columns;
        t->rows = rows;
        return t;
    }
    void run(double seconds) {
        // The small slack keeps rounding in the summed time from adding a frame: run(1.0 / 30)
        // gives exactly one and run(3) gives 90.
        for (double t = 0; t < seconds - 1e-9; t += 1.0 / 30)
            engine.runFrame(1.0 / 30);
    }
    PhysicsWorld& world() { return engine.need<PhysicsWorld>(); }
    const fs::path& root() const { return m_root; }

    Engine engine;

private:
    fs::path m_root;
};

// Heights rising by 1 a column and 0.5 a row, so the ground is one tilted plane and every
// point of it has a height to check.
TEST_F(HeightfieldTest, RaysMeetTheGroundAtTheGridsHeight) {
    // Values go row by row with the column changing fastest, so a point's index is row * columns +
    // column.
    std::vector<float> heights;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 4; ++column)
            heights.push_back(float(column) + 0.5f * float(row));
    write("terrain/slope.f32", heights);
    HeightfieldCollider* t = terrain("terrain/slope.f32", 4, 3, {10, 1, -5});
    t->spacing = 4;
    t->heightScale = 2;
    struct Probe {
        float column, row;
    } probes[] = {{0.1f, 0.1f}, {2.9f, 0.1f}, {2.9f, 1.9f}, {0.5f, 1.5f}, {2.25f, 0.75f}};
    for (const auto& p : probes) {
        // Centred on the object: columns 0..3 span x -6..6, rows 0..2 span z -4..4.
        const float x = 10 + (p.column - 1.5f) * 4;
        const float z = -5 + (p.row - 1) * 4;
        // Probe (2.9, 1.9) lands at x = 10 + 1.4 * 4 = 15.6 and z = -5 + 0.9 * 4 = -1.4, with
        // height 1 + 2 * (2.9 + 0.95) = 8.7. The scale applies to the stored height, not to the
        // object's own 1.
        const float y = 1 + 2 * (p.column + 0.5f * p.row);
        // No frame has run yet, so the ground must already be there for the first ray.
        auto hit = world().raycast({x, 50, z}, {0, -1, 0}, 100);
        ASSERT_TRUE(hit) << p.column << ", " << p.row;
        EXPECT_NEAR(hit->point.y, y, 1e-3f) << p.column << ", " << p.row;
        EXPECT_EQ(hit->object.get(), &t->object());
    }
    // The last column is at x = 10 + 6 = 16, so 17 is just outside while z is still in the middle.
    EXPECT_FALSE(world().raycast({17, 50, -5}, {0, -1, 0}, 100)) << "beyond the last column";
    ASSERT_TRUE(t->grid());
    // The grid holds scaled heights without the object's position: 2 * (3 + 0.5 * 2) = 8.
    EXPECT_FLOAT_EQ(t->grid()->at(3, 2), 8);
    EXPECT_FLOAT_EQ(t->grid()->lowest, 0);
    EXPECT_FLOAT_EQ(t->grid()->highest, 8);
}

TEST_F(HeightfieldTest, ABoxComesToRestOnTheTerrain) {
    write("terrain/flat.f32", std::vector<float>(16 * 16, 3.0f));
    HeightfieldCollider* t = terrain("terrain/flat.f32", 16, 16);
    t->spacing = 2;
    Object* crate = engine.activeScene().create("Crate");
    crate->setLocalPosition({1, 6, 1});
    crate->add<BoxCollider>()->setSize({1, 1, 1});
    crate->add<RigidBody>()->mass = 10;
    run(3);
    // The ground is at 3 and the crate is 1 high, so its centre rests half a metre above; the
    // tolerance leaves room for the contact to settle.
    EXPECT_NEAR(crate->position().y, 3.5f, 0.05f);
}

// A grid the file does not hold is refused with one line naming the file and the reason; the
// terrain stays empty and the game goes on.
TEST_F(HeightfieldTest, RefusesAFileThatDoesNotMatchItsGrid) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    write("terrain/short.f32", std::vector<float>(15, 1));
    write("terrain/long.f32", std::vector<float>(17, 1));
    // The bad value is at index 5, which is 1 * 4 + 1, hence column 1, row 1 in the expected
    // message.
    write("terrain/nan.f32", {1, 1, 1, 1, 1, nan, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
    write("terrain/inf.f32", {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, -inf, 1, 1, 1, 1, 1});
    // 3.0e38 is still finite as a float, but times the scale of 10 it overflows, so the finite
    // check has to cover the scaled height.
    write("terrain/big.f32", std::vector<float>(16, 3.0e38f));
    // The 1 x 15 case uses a file of exactly 15 values, so its size matches and only the limit on
    // the grid's sides can refuse it.
    struct Case {
        const char* file;
        int columns, rows;
        float heightScale;
        const char* reason;
    } cases[] = {
        {"terrain/short.f32", 4, 4, 1, "holds 60 bytes where a grid of 4 x 4 needs 64 (too short)"},
        {"terrain/long.f32", 4, 4, 1, "holds 68 bytes where a grid of 4 x 4 needs 64 (too long)"},
        {"terrain/nan.f32", 4, 4, 1, "height 5 (column 1, row 1) is not a finite number"},
        {"terrain/inf.f32", 4, 4, 1, "height 10 (column 2, row 2) is not a finite number"},
        {"terrain/big.f32", 4, 4, 10, "height 0 (column 0, row 0) is not a finite number"},
        {"terrain/short.f32", 1, 15, 1, "a grid of 1 x 15 is not between 2 and 4097"},
        {"terrain/none.f32", 4, 4, 1, "there is no file 'terrain/none.f32'"},
        {"../outside.f32", 4, 4, 1, "climbs out with '..'"},
    };
    for (const auto& c : cases) {
        HeightfieldCollider* t = terrain(c.file, c.columns, c.rows);
        t->heightScale = c.heightScale;
        run(1.0 / 30);
        EXPECT_FALSE(t->grid()) << c.file;
        const auto& lines = engine.log().lines();
        ASSERT_FALSE(lines.empty());
        // The refusal must be the newest line in the log, and it has to name the object, the file
        // and the reason.
        const std::string& line = lines.back().text;
        EXPECT_NE(line.find("HeightfieldCollider on /Ground: the terrain file '" +
                            std::string(c.file) + "' is refused: "),
                  std::string::npos)
            << line;
        EXPECT_NE(line.find(c.reason), std::string::npos) << line;
        // The old ground goes before the next case, which creates another object under the same
        // name and expects the same path in its message.
        t->object().destroy();
        run(1.0 / 30);
    }
    EXPECT_FALSE(world().raycast({0, 50, 0}, {0, -1, 0}, 100)) << "no ground was made";
}

// The surface file only tells the drawing where tracks and shores are: a bad one is reported and
// the ground is still there.
TEST_F(HeightfieldTest, ASurfaceFileThatDoesNotMatchOnlyLosesTheTracks) {
    write("terrain/ground.f32", std::vector<float>(9, 2.0f));
    auto bytes = [&](const std::string& name, std::vector<unsigned char> values) {
        std::ofstream(root() / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(values.data()), std::streamsize(values.size()));
    };
    // One byte per point in the same row order as the heights. Index 5 holds 2, the shore value
    // checked below at column 2, row 1.
    bytes("terrain/good.u8", {0, 1, 0, 0, 1, 2, 0, 1, 0});
    bytes("terrain/short.u8", {0, 1, 0});
    bytes("terrain/odd.u8", {0, 1, 0, 0, 7, 2, 0, 1, 0});
    struct Case {
        const char* file;
        const char* reason;  // empty: read
    } cases[] = {{"terrain/good.u8", ""},
                 {"terrain/short.u8", "holds 3 bytes where a grid of 3 x 3 needs 9 (too short)"},
                 {"terrain/odd.u8", "point 4 names surface 7, which is none of"}};
    for (const auto& c : cases) {
        HeightfieldCollider* t = terrain("terrain/ground.f32", 3, 3);
        t->surfaceFile = c.file;
        // Counted before loading, so that a good file can be shown to log nothing and a bad one
        // exactly one line.
        const size_t before = engine.log().lines().size();
        // Load is called directly, without a frame, and must succeed even when the surface file is
        // refused.
        ASSERT_TRUE(t->Load()) << c.file;
        ASSERT_TRUE(t->grid());
        EXPECT_FLOAT_EQ(t->grid()->at(1, 1), 2);
        if (*c.reason == 0) {
            EXPECT_EQ(engine.log().lines().size(), before);
            EXPECT_EQ(t->grid()->surface[5], HeightGrid::Shore);
        } else {
            // Nothing is kept of a refused file: odd.u8 has four valid points before the bad one,
            // and they are dropped as well.
            EXPECT_TRUE(t->grid()->surface.empty()) << c.file;
            ASSERT_EQ(engine.log().lines().size(), before + 1) << c.file;
            const std::string& line = engine.log().lines().back().text;
            EXPECT_NE(line.find("the surface file '" + std::string(c.file) + "' is refused: "),
                      std::string::npos)
                << line;
            EXPECT_NE(line.find(c.reason), std::string::npos) << line;
        }
        t->object().destroy();
        run(1.0 / 30);
    }
}

}  // namespace
}  // namespace bl
