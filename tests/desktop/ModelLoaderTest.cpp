#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/desktop/ModelLoader.h"
#include "platform/render/ModelRenderer.h"

namespace busline {
namespace {

// A binary glTF file from its JSON text and its binary chunk (none when empty).
std::vector<unsigned char> glb(const std::string& json, const std::vector<unsigned char>& bin) {
    std::string text = json;
    // Chunk lengths must be multiples of four. The text is padded with spaces, which JSON ignores,
    // and the binary data with zeros.
    while (text.size() % 4)
        text += ' ';
    std::vector<unsigned char> body = bin;
    while (body.size() % 4)
        body.push_back(0);
    std::vector<unsigned char> out;
    // Writes the lowest byte first whatever the machine's own byte order, so 2 becomes 02 00 00
    // 00.
    auto word = [&](uint32_t v) {
        for (int k = 0; k < 4; ++k)
            out.push_back(static_cast<unsigned char>(v >> (8 * k)));
    };
    word(0x46546C67);
    word(2);
    // The total counts 12 bytes of file header, 8 in front of each chunk, and the padded chunks.
    // The triangle's data, padded to 44 bytes, adds 52.
    word(static_cast<uint32_t>(12 + 8 + text.size() + (body.empty() ? 0 : 8 + body.size())));
    word(static_cast<uint32_t>(text.size()));
    word(0x4E4F534A);
    out.insert(out.end(), text.begin(), text.end());
    if (body.empty()) return out;
    word(static_cast<uint32_t>(body.size()));
    word(0x004E4942);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// One triangle's corners (x to the model's left, as glTF has it) and its three indices.
std::vector<unsigned char> triangleData() {
    const float corners[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const uint16_t indices[3] = {0, 1, 2};
    // Nine floats take 36 bytes and three indices 6, which makes 42; glb pads them to the 44 that
    // triangleJson's buffer declares by default.
    std::vector<unsigned char> bin(sizeof corners + sizeof indices);
    std::memcpy(bin.data(), corners, sizeof corners);
    std::memcpy(bin.data() + sizeof corners, indices, sizeof indices);
    return bin;
}

// A parent node "Body" with the triangle in a "paint" material and a child "Door" that opens.
std::string triangleJson(const std::string& buffer = R"({"byteLength": 44})",
                         const std::string& positionCount = "3") {
    return R"({"asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}],
        "nodes": [{"name": "Body", "mesh": 0, "translation": [2, 0, 0], "children": [1]},
                  {"name": "Door", "extras": {"opensWith": "open", "openOffset": [1, 0, 0]}}],
        "meshes": [{"name": "shell", "primitives": [{"attributes": {"POSITION": 0},
                    "indices": 1, "material": 0}]}],
        "materials": [{"name": "paint", "pbrMetallicRoughness":
                       {"baseColorFactor": [0.5, 0.25, 1, 1]}}],
        "accessors": [{"bufferView": 0, "componentType": 5126, "count": )" +
           positionCount + R"(, "type": "VEC3"},
                      {"bufferView": 1, "componentType": 5123, "count": 3, "type": "SCALAR"}],
        "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 36},
                        {"buffer": 0, "byteOffset": 36, "byteLength": 6}],
        "buffers": [)" +
           buffer + "]}";
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    text.replace(text.find(from), from.size(), to);
    return text;
}

TEST(ModelLoader, ReadsNodesMaterialsAndDoorsIntoTheGamesFrame) {
    ModelData model;
    std::string error;
    ASSERT_TRUE(
        ModelLoader::loadFromMemory(glb(triangleJson(), triangleData()), "tri", model, error))
        << error;
    ASSERT_EQ(model.nodes.size(), 2u);
    EXPECT_EQ(model.nodes[0].name, "Body");
    // Nodes name their parent by index, so 0 is "Body".
    EXPECT_EQ(model.nodes[1].parent, 0);
    // glTF's x is the model's left, the game's x its right.
    EXPECT_FLOAT_EQ(model.nodes[0].translation.x, -2);
    EXPECT_EQ(model.nodes[1].opensWith, "open");
    // An offset is mirrored just as a position is, so the file's 1 arrives as -1.
    EXPECT_FLOAT_EQ(model.nodes[1].openOffset.x, -1);

    ASSERT_EQ(model.primitives.size(), 1u);
    const ModelData::Primitive& p = model.primitives[0];
    EXPECT_EQ(p.role, ModelData::Role::paint);
    // The green of baseColorFactor arrives as it stands in the file, with no colour conversion.
    EXPECT_FLOAT_EQ(p.color.g, 0.25f);
    ASSERT_EQ(p.mesh.indices.size(), 3u);
    // Mirrored, so the triangle is turned round to keep facing out: its normal (worked out
    // from the corners, as the file has none) points away from the origin.
    const auto& v = p.mesh.vertices;
    glm::vec3 a = v[p.mesh.indices[0]].position, b = v[p.mesh.indices[1]].position,
              c = v[p.mesh.indices[2]].position;
    // The corners' x values are 1, 0 and 0, so mirroring makes the sum -1. The node's own shift of
    // -2 is not in it: vertices stay relative to their node.
    EXPECT_FLOAT_EQ(a.x + b.x + c.x, -1);
    // The mirrored corners (-1,0,0), (0,1,0) and (0,0,1) sum to (-1,1,1), which points away from
    // the origin. Taken in the file's order their cross product is (1,-1,-1) and the dot product
    // -3; swapping two indices turns it to 3.
    glm::vec3 facing = glm::cross(b - a, c - a);
    EXPECT_GT(glm::dot(facing, a + b + c), 0);
    EXPECT_GT(glm::dot(v[0].normal, a + b + c), 0);
}

TEST(ModelLoader, RefusesBrokenFilesWithTheirName) {
    const std::vector<unsigned char> good = glb(triangleJson(), triangleData());
    std::vector<unsigned char> truncated(good.begin(), good.begin() + 40);
    std::vector<unsigned char> bigIndex = triangleData();
    bigIndex[36] = 7;  // the first index points past the three corners
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"empty", {}, "not a readable glTF model"},
        {"cut short", truncated, "not a readable glTF model"},
        {"an accessor past its view",
         glb(triangleJson(R"({"byteLength": 44})", "4"), triangleData()), "past"},
        // Numbers chosen so that a bounds check by plain sums and products wraps round to pass.
        {"a count of 2^62 + 1 corners",
         glb(triangleJson(R"({"byteLength": 44})", "4611686018427387905"), triangleData()), "past"},
        {"an accessor offset of 2^64 - 12",
         glb(replaced(triangleJson(), R"("bufferView": 0,)",
                      R"("bufferView": 0, "byteOffset": 18446744073709551604,)"),
             triangleData()),
         "past"},
        {"a view offset of 2^64 - 4",
         glb(replaced(triangleJson(), R"("byteOffset": 36,)",
                      R"("byteOffset": 18446744073709551612,)"),
             triangleData()),
         "past"},
        {"an index past the corners", glb(triangleJson(), bigIndex), "index points past"},
        {"a buffer in another file",
         glb(triangleJson(R"({"byteLength": 44, "uri": "content/build.json"})"), {}),
         "outside the model file"},
        {"no nodes", glb(R"({"asset": {"version": "2.0"}})", {}), "no nodes"},
    };
    for (const Case& c : cases) {
        ModelData model;
        model.nodes.resize(1);
        std::string error;
        EXPECT_FALSE(ModelLoader::loadFromMemory(c.bytes, "bad.glb", model, error)) << c.what;
        EXPECT_NE(error.find("bad.glb"), std::string::npos) << c.what << ": " << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
        EXPECT_EQ(model.nodes.size(), 1u) << c.what << ": a failed load leaves the output alone";
    }
}

TEST(ModelLoader, AMissingFileIsNamed) {
    ModelData model;
    std::string error;
    EXPECT_FALSE(ModelLoader::load("content/models/no-such-model.glb", model, error));
    EXPECT_NE(error.find("no-such-model.glb: no such model file"), std::string::npos) << error;
}

// The renderer reads content/models/<name>.glb: a name can only pick a file in that folder.
TEST(ModelLoader, AModelNameCanOnlyNameAFileInTheModelsFolder) {
    for (const char* good : {"bus-city", "building-17x10x36", "tree_2", "A"})
        EXPECT_TRUE(bl::ModelRenderer::plainName(good)) << good;
    // Besides path separators and dots, a space, a trailing line break and the empty name are
    // refused.
    for (const char* bad : {"", "../settings", "models/bus-city", "/etc/passwd", "bus city",
                            "bus.glb", "bus\\city", "..", "car\n"})
        EXPECT_FALSE(bl::ModelRenderer::plainName(bad)) << bad;
    // Length is limited as well: the letter is allowed, but 101 of them are too many.
    EXPECT_FALSE(bl::ModelRenderer::plainName(std::string(101, 'a')));
}

int nodesNamed(const ModelData& m, const std::string& prefix) {
    int n = 0;
    for (const ModelData::Node& node : m.nodes)
        n += node.name.starts_with(prefix) ? 1 : 0;
    return n;
}

// The game's own models load, and carry the nodes the game moves: wheels, doors and indicators
// on the buses, swinging limbs on the people.
TEST(ModelLoader, EveryShippedModelLoadsWithTheNodesTheGameMoves) {
    int files = 0;
    // Subfolders are not searched, and a missing folder makes the iterator throw, which fails the
    // test.
    for (const auto& entry : std::filesystem::directory_iterator("content/models")) {
        if (entry.path().extension() != ".glb") continue;
        ++files;
        const std::string stem = entry.path().stem().string();
        ModelData model;
        std::string error;
        ASSERT_TRUE(ModelLoader::load(entry.path(), model, error)) << error;
        EXPECT_FALSE(model.primitives.empty()) << stem;
        if (stem.starts_with("bus-")) {
            // The space belongs to the prefix, so a node called "Wheels" would not count.
            EXPECT_GE(nodesNamed(model, "Wheel "), 4) << stem;
            int doors = 0;
            for (const ModelData::Node& n : model.nodes)
                doors += n.opensWith.empty() ? 0 : 1;
            EXPECT_GE(doors, 1) << stem;
            // Collects the distinct non-zero blink values. The number of lamps does not matter,
            // but they must fall into exactly two groups.
            std::set<int> sides;
            for (const ModelData::Node& n : model.nodes)
                if (n.blink != 0) sides.insert(n.blink);
            EXPECT_EQ(sides.size(), 2u) << stem << ": indicators on both sides";
        }
        if (stem.starts_with("person-")) {
            int limbs = 0;
            for (const ModelData::Node& n : model.nodes)
                limbs += n.swing != 0 ? 1 : 0;
            EXPECT_GE(limbs, 4) << stem;
        }
    }
    // Without a minimum the loop would pass over an empty folder having checked nothing.
    EXPECT_GE(files, 20);
}

}  // namespace
}  // namespace busline
