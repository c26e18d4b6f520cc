/*
 * Turns a height grid into a triangle mesh with a normal and a colour at each vertex. One pass
 * over the grid points writes positions, normals and colours row by row; a second joins them by
 * index, so both must number the points the same way. Heights are scaled to the grid's own range
 * before they choose a colour.
 */
#include "app/desktop/TerrainMesh.h"

#include <algorithm>

#include "platform/physics/HeightGrid.h"

namespace busline {

namespace {

const glm::vec3 kGrass(0.30f, 0.50f, 0.20f);
const glm::vec3 kDryGrass(0.55f, 0.56f, 0.31f);
const glm::vec3 kRock(0.50f, 0.48f, 0.45f);
const glm::vec3 kDirt(0.55f, 0.41f, 0.27f);
const glm::vec3 kSand(0.78f, 0.72f, 0.52f);

float smooth(float from, float to, float x) {
    float t = std::clamp((x - from) / (to - from), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

}  // namespace

// Track and shore keep their colour whatever the slope; elsewhere rock is mixed in last, so it
// covers both grasses. A grade of one in one has a normal 0.707 high, so a steepness of 0.293,
// past the 0.25 where rock is full.
glm::vec4 TerrainMesh::colorOf(float height, float steepness, int surface) {
    if (surface == bl::HeightGrid::Track) return glm::vec4(kDirt, 1);
    if (surface == bl::HeightGrid::Shore) return glm::vec4(kSand, 1);
    glm::vec3 c = glm::mix(kGrass, kDryGrass, smooth(0.65f, 0.95f, height));
    // A grade of about one in two starts to show rock; one in one is bare.
    return glm::vec4(glm::mix(c, kRock, smooth(0.08f, 0.25f, steepness)), 1);
}

TerrainMesh::Built TerrainMesh::build(const bl::HeightGrid& grid, float spacing) {
    Built out;
    const int columns = grid.columns, rows = grid.rows;
    const float x0 = -spacing * float(columns - 1) / 2, z0 = -spacing * float(rows - 1) / 2;
    // The lower bound keeps a level grid from dividing by zero: all its heights then come out as
    // 0.
    const float range = std::max(grid.highest - grid.lowest, 1e-6f);
    auto h = [&](int c, int r) {
        return grid.at(std::clamp(c, 0, columns - 1), std::clamp(r, 0, rows - 1));
    };
    out.mesh.vertices.reserve(grid.heights.size());
    out.colors.reserve(grid.heights.size());
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            // The ground is y = f(x, z): its normal leans against the slope.
            const float dx = (h(c + 1, r) - h(c - 1, r)) / (2 * spacing);
            const float dz = (h(c, r + 1) - h(c, r - 1)) / (2 * spacing);
            const glm::vec3 n = glm::normalize(glm::vec3(-dx, 1, -dz));
            const glm::vec3 p(x0 + spacing * float(c), h(c, r), z0 + spacing * float(r));
            out.mesh.vertices.push_back({p, n});
            const size_t i = static_cast<size_t>(r) * static_cast<size_t>(columns) + size_t(c);
            const int surface =
                grid.surface.empty() ? int(bl::HeightGrid::Natural) : int(grid.surface[i]);
            out.colors.push_back(colorOf((p.y - grid.lowest) / range, 1 - n.y, surface));
        }
    }
    // The same diagonal as the physics: from (c + 1, r) to (c, r + 1).
    for (int r = 0; r + 1 < rows; ++r) {
        for (int c = 0; c + 1 < columns; ++c) {
            const auto at = [&](int cc, int rr) {
                return static_cast<uint32_t>(rr * columns + cc);
            };
            // Both triangles run anticlockwise seen from above, so their faces point up like the
            // normals; with 3 columns the first cell gives 3, 4, 1 and 3, 1, 0.
            for (uint32_t i : {at(c, r + 1), at(c + 1, r + 1), at(c + 1, r), at(c, r + 1),
                               at(c + 1, r), at(c, r)})
                out.mesh.indices.push_back(i);
        }
    }
    out.low = glm::vec3(x0, grid.lowest, z0);
    out.high = glm::vec3(-x0, grid.highest, -z0);
    return out;
}

}  // namespace busline
