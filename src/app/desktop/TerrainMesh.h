#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "app/desktop/MeshBuilder.h"

namespace bl {
struct HeightGrid;
}

namespace busline {

// The drawn ground of a heightfield, from the grid physics reads: a vertex a grid point,
// centred on the terrain's origin, `spacing` metres apart, split into triangles along the same
// diagonal as the physics, so the wheels sit on what is drawn. Each vertex is coloured for its
// ground: grass that dries out towards the tops, rock where it is steep, and from the surface
// file the dirt of the tracks and the sand of the shores.
class TerrainMesh {
public:
    struct Built {
        MeshBuilder::Mesh mesh;
        std::vector<glm::vec4> colors;  // one a vertex
        glm::vec3 low{0.0f}, high{0.0f};
    };

    static Built build(const bl::HeightGrid& grid, float spacing);
    // The colour of ground at `height` of the grid's range (0 lowest, 1 highest), with
    // `steepness` (1 minus the normal's height: 0 flat) and its surface.
    static glm::vec4 colorOf(float height, float steepness, int surface);
};

}  // namespace busline
