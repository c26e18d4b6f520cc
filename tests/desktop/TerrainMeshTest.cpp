#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/desktop/TerrainMesh.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/physics/HeightGrid.h"
#include "platform/physics/HeightfieldCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/SceneLoader.h"

namespace busline {
namespace {

namespace fs = std::filesystem;

// The height of the drawn ground at (x, z): the triangle of the mesh over that point.
std::optional<float> drawnHeight(const MeshBuilder::Mesh& mesh, float x, float z) {
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const glm::vec3 a = mesh.vertices[mesh.indices[i]].position;
        const glm::vec3 b = mesh.vertices[mesh.indices[i + 1]].position;
        const glm::vec3 c = mesh.vertices[mesh.indices[i + 2]].position;
        const float d = (b.z - c.z) * (a.x - c.x) + (c.x - b.x) * (a.z - c.z);
        const float wa = ((b.z - c.z) * (x - c.x) + (c.x - b.x) * (z - c.z)) / d;
        const float wb = ((c.z - a.z) * (x - c.x) + (a.x - c.x) * (z - c.z)) / d;
        const float wc = 1 - wa - wb;
        if (wa >= -1e-5f && wb >= -1e-5f && wc >= -1e-5f) return wa * a.y + wb * b.y + wc * c.y;
    }
    return std::nullopt;
}

// A ground whose cells are not flat, so the diagonal each is split along changes its height:
// the drawing and the wheels must agree on it.
TEST(TerrainMesh, TheDrawnGroundIsTheGroundTheWheelsMeet) {
    std::string pattern = (fs::temp_directory_path() / "busline-terrain-mesh-XXXXXX").string();
    const fs::path root = mkdtemp(pattern.data());
    const std::vector<float> heights = {0, 0, 3, 0, 4, 1, 2, 0, 5};  // 3 x 3
    {
        std::ofstream out(root / "ground.f32", std::ios::binary);
        for (float h : heights) {
            unsigned char b[4];
            std::memcpy(b, &h, 4);  // the build machines are little-endian, as the file
            out.write(reinterpret_cast<const char*>(b), 4);
        }
    }
    bl::Engine engine;
    auto& registry = engine.addSystem(std::make_unique<bl::Registry>());
    engine.addSystem(std::make_unique<bl::SceneLoader>(engine, registry, root));
    bl::Object* o = engine.activeScene().create("Ground");
    auto* terrain = o->add<bl::HeightfieldCollider>();
    terrain->file = "ground.f32";
    terrain->columns = terrain->rows = 3;
    terrain->spacing = 5;
    ASSERT_TRUE(terrain->Load());
    const TerrainMesh::Built built = TerrainMesh::build(*terrain->grid(), terrain->spacing);
    EXPECT_EQ(built.mesh.vertices.size(), 9u);
    EXPECT_EQ(built.mesh.indices.size(), 24u);
    EXPECT_EQ(built.low, glm::vec3(-5, 0, -5));
    EXPECT_EQ(built.high, glm::vec3(5, 5, 5));
    for (float x : {-4.0f, -1.5f, -0.5f, 1.2f, 3.8f}) {
        for (float z : {-3.7f, -1.0f, 0.4f, 2.6f, 4.5f}) {
            auto hit = engine.need<bl::PhysicsWorld>().raycast({x, 20, z}, {0, -1, 0}, 40);
            std::optional<float> drawn = drawnHeight(built.mesh, x, z);
            ASSERT_TRUE(hit && drawn) << x << ", " << z;
            EXPECT_NEAR(*drawn, hit->point.y, 1e-3f) << x << ", " << z;
        }
    }
    fs::remove_all(root);
}

// The ground's colours: dirt on the tracks and sand on the shores whatever the slope, grass
// elsewhere, drier at the tops and rock where it is steep.
TEST(TerrainMesh, TracksShoresSlopesAndTopsHaveTheirOwnColours) {
    const glm::vec4 grass = TerrainMesh::colorOf(0.3f, 0, bl::HeightGrid::Natural);
    const glm::vec4 top = TerrainMesh::colorOf(1, 0, bl::HeightGrid::Natural);
    const glm::vec4 rock = TerrainMesh::colorOf(0.3f, 0.4f, bl::HeightGrid::Natural);
    const glm::vec4 track = TerrainMesh::colorOf(0.3f, 0.4f, bl::HeightGrid::Track);
    const glm::vec4 shore = TerrainMesh::colorOf(0.3f, 0.4f, bl::HeightGrid::Shore);
    EXPECT_GT(grass.g, grass.r) << "green";
    EXPECT_GT(top.r, grass.r) << "drier towards the tops";
    EXPECT_LT(rock.g - rock.r, 0.05f) << "grey";
    EXPECT_GT(track.r, track.g) << "brown";
    EXPECT_GT(track.g, track.b);
    EXPECT_GT(shore.r + shore.g + shore.b, track.r + track.g + track.b) << "sand is lighter";
    EXPECT_NE(track, shore);
}

}  // namespace
}  // namespace busline
