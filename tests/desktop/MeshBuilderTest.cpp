#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "app/desktop/MeshBuilder.h"

namespace busline {
namespace {

// Every shape is closed around its centre (the plane aside), stays in its bounds, and every
// triangle faces outwards: culling back faces must never hide a front one.
TEST(MeshBuilderTest, ShapesFitTheirBoundsAndFaceOutwards) {
    struct Case {
        const char* kind;
        glm::vec3 half;
    } cases[] = {
        {"box", {0.5f, 0.5f, 0.5f}},     {"cylinder", {0.5f, 0.5f, 0.5f}},
        {"cone", {0.5f, 0.5f, 0.5f}},    {"sphere", {0.5f, 0.5f, 0.5f}},
        {"capsule", {0.5f, 1.0f, 0.5f}}, {"plane", {0.5f, 0.0f, 0.5f}},
    };
    for (const Case& c : cases) {
        MeshBuilder::Mesh m = MeshBuilder::build(c.kind);
        ASSERT_FALSE(m.indices.empty()) << c.kind;
        ASSERT_EQ(m.indices.size() % 3, 0u) << c.kind;
        glm::vec3 lo(1e9f), hi(-1e9f);
        for (const auto& v : m.vertices) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
            EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-3f) << c.kind;
        }
        // Round shapes are polygons inside their circle: they touch their bounds only nearly.
        for (int a = 0; a < 3; ++a) {
            EXPECT_LE(hi[a], c.half[a] + 1e-4f) << c.kind << " axis " << a;
            EXPECT_GE(hi[a], c.half[a] * 0.95f) << c.kind << " axis " << a;
            EXPECT_GE(lo[a], -c.half[a] - 1e-4f) << c.kind << " axis " << a;
            EXPECT_LE(lo[a], -c.half[a] * 0.95f) << c.kind << " axis " << a;
        }
        int inward = 0;
        for (size_t i = 0; i < m.indices.size(); i += 3) {
            glm::vec3 p0 = m.vertices[m.indices[i]].position;
            glm::vec3 p1 = m.vertices[m.indices[i + 1]].position;
            glm::vec3 p2 = m.vertices[m.indices[i + 2]].position;
            glm::vec3 n = glm::cross(p1 - p0, p2 - p0);
            if (glm::dot(n, n) < 1e-12f) continue;  // a sliver at a pole
            glm::vec3 out = std::string(c.kind) == "plane" ? glm::vec3(0, 1, 0) : (p0 + p1 + p2);
            if (glm::dot(n, out) <= 0) ++inward;
        }
        EXPECT_EQ(inward, 0) << c.kind;
    }
    EXPECT_TRUE(MeshBuilder::build("teapot").indices.empty());
}

}  // namespace
}  // namespace busline
