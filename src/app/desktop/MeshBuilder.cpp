/*
 * Builds simple shapes as vertex lists with triangle indices. Flat faces come from quad() and
 * disc(), curved sides from lathe(), which turns a profile around y. These helpers append to the
 * mesh and offset their indices by the vertices already there, so one shape can combine several
 * calls. Faces meeting at a hard edge keep separate vertices, because a vertex holds one normal.
 */
#include "app/desktop/MeshBuilder.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

namespace busline {

MeshBuilder::Mesh MeshBuilder::build(std::string_view kind) {
    if (kind == "box") return box();
    if (kind == "plane") return plane();
    if (kind == "cylinder") return cylinder(14);
    if (kind == "cone") return cone(14);
    if (kind == "sphere") return sphere(12, 8);
    if (kind == "capsule") return capsule(10, 8);
    return {};
}

// The corners must run counter-clockwise seen from the side n points to; nothing here checks n
// against them. Both triangles share the diagonal from a to c.
void MeshBuilder::quad(Mesh& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 n) {
    auto base = static_cast<uint32_t>(m.vertices.size());
    for (glm::vec3 p : {a, b, c, d})
        m.vertices.push_back({p, n});
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
        m.indices.push_back(base + i);
}

MeshBuilder::Mesh MeshBuilder::box() {
    Mesh m;
    const float h = 0.5f;
    for (int axis = 0; axis < 3; ++axis) {
        for (float s : {-1.0f, 1.0f}) {
            glm::vec3 n(0.0f), u(0.0f), v(0.0f);
            n[axis] = s;
            // Taking the other two axes in cyclic order is what makes u x v point along +axis: for
            // y, u lies along z and v along x.
            u[(axis + 1) % 3] = h;
            v[(axis + 2) % 3] = h;
            glm::vec3 c = n * h;
            // u x v points along +axis; swap for the negative face so both wind outwards.
            if (s < 0) std::swap(u, v);
            quad(m, c - u - v, c + u - v, c + u + v, c - u + v, n);
        }
    }
    return m;
}

MeshBuilder::Mesh MeshBuilder::plane() {
    Mesh m;
    quad(m, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}, {-0.5f, 0, -0.5f}, {0, 1, 0});
    return m;
}

void MeshBuilder::lathe(Mesh& m, const std::vector<glm::vec4>& profile, int slices) {
    // profile: x radius, y height, z and w the normal's radial and vertical parts; from the
    // bottom to the top.
    auto base = static_cast<uint32_t>(m.vertices.size());
    // The column at angle 0 is repeated after the full turn to close the surface: 14 slices make
    // 15 columns.
    for (int i = 0; i <= slices; ++i) {
        float a = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(slices);
        float cs = std::cos(a), sn = std::sin(a);
        for (const glm::vec4& p : profile) {
            // The tiny upward nudge keeps a profile point with a zero normal from being normalised
            // by a zero length.
            m.vertices.push_back(
                {{p.x * cs, p.y, p.x * sn},
                 glm::normalize(glm::vec3(p.z * cs, p.w, p.z * sn) + glm::vec3(0, 1e-6f, 0))});
        }
    }
    auto rows = static_cast<uint32_t>(profile.size());
    for (uint32_t i = 0; i < static_cast<uint32_t>(slices); ++i) {
        for (uint32_t j = 0; j + 1 < rows; ++j) {
            // Vertices are stored column by column, so a + 1 is one step up and b the same height
            // in the next column. At a cone's tip, where the radius is 0, one triangle of each
            // pair has no area.
            uint32_t a = base + i * rows + j, b = base + (i + 1) * rows + j;
            // Going round from +x towards +z while climbing: this order faces outwards.
            for (uint32_t k : {a, a + 1, b, b, a + 1, b + 1})
                m.indices.push_back(k);
        }
    }
}

namespace {

// A flat disc at height y facing up (or down), as a fan.
void disc(MeshBuilder::Mesh& m, float y, float r, bool up, int sides) {
    auto centre = static_cast<uint32_t>(m.vertices.size());
    glm::vec3 n(0, up ? 1 : -1, 0);
    m.vertices.push_back({{0, y, 0}, n});
    for (int i = 0; i <= sides; ++i) {
        float a = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(sides);
        m.vertices.push_back({{r * std::cos(a), y, r * std::sin(a)}, n});
    }
    for (uint32_t i = 0; i < static_cast<uint32_t>(sides); ++i) {
        uint32_t a = centre + 1 + i, b = a + 1;
        // Going from +x towards +z is clockwise seen from above, so the upward face takes b before
        // a.
        if (up) {
            for (uint32_t k : {centre, b, a})
                m.indices.push_back(k);
        } else {
            for (uint32_t k : {centre, a, b})
                m.indices.push_back(k);
        }
    }
}

}  // namespace

MeshBuilder::Mesh MeshBuilder::cylinder(int sides) {
    Mesh m;
    lathe(m, {{0.5f, -0.5f, 1, 0}, {0.5f, 0.5f, 1, 0}}, sides);
    disc(m, 0.5f, 0.5f, true, sides);
    disc(m, -0.5f, 0.5f, false, sides);
    return m;
}

MeshBuilder::Mesh MeshBuilder::cone(int sides) {
    Mesh m;
    // The slant normal of a cone of radius 0.5 and height 1.
    glm::vec2 n = glm::normalize(glm::vec2(1.0f, 0.5f));
    lathe(m, {{0.5f, -0.5f, n.x, n.y}, {0.0f, 0.5f, n.x, n.y}}, sides);
    disc(m, -0.5f, 0.5f, false, sides);
    return m;
}

MeshBuilder::Mesh MeshBuilder::sphere(int slices, int stacks) {
    Mesh m;
    std::vector<glm::vec4> profile;
    for (int j = 0; j <= stacks; ++j) {
        // From -90 to 90 degrees, bottom to top as lathe() expects; 8 stacks give 9 points, 22.5
        // degrees apart.
        float a = glm::pi<float>() * (static_cast<float>(j) / static_cast<float>(stacks) - 0.5f);
        profile.push_back({0.5f * std::cos(a), 0.5f * std::sin(a), std::cos(a), std::sin(a)});
    }
    lathe(m, profile, slices);
    return m;
}

MeshBuilder::Mesh MeshBuilder::capsule(int slices, int stacks) {
    Mesh m;
    std::vector<glm::vec4> profile;
    // Two half spheres of radius 0.5 joined by a straight part from y = -0.5 to 0.5.
    for (int j = 0; j <= stacks; ++j) {
        float a = glm::pi<float>() * (static_cast<float>(j) / static_cast<float>(stacks) - 0.5f);
        float offset = j * 2 < stacks ? -0.5f : 0.5f;
        // With 8 stacks, j = 4 is the widest row and goes in twice, at y = -0.5 and then 0.5; the
        // gap between is the straight part. An odd stack count has no such row.
        if (j * 2 == stacks) profile.push_back({0.5f, -0.5f, 1, 0});
        profile.push_back(
            {0.5f * std::cos(a), offset + 0.5f * std::sin(a), std::cos(a), std::sin(a)});
    }
    lathe(m, profile, slices);
    return m;
}

}  // namespace busline
