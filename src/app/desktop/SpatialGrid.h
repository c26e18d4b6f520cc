#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "app/desktop/Frustum.h"

namespace busline {

// Items with a bounding sphere, filed by where their centre lies on the ground (x and z) in
// square cells. A view asks for what it may see: whole cells outside the frustum are passed
// over, and so are the small and the middling items of cells beyond their draw distances, so
// the cost of a question grows with the cells and the items in view, not with all there are.
class SpatialGrid {
public:
    explicit SpatialGrid(float cellSize) : m_cellSize(cellSize) {}

    // Items of a radius below this count as small.
    float smallRadius = 1.5f;
    // Items of a radius below this, and not small, count as middling.
    float middleRadius = 8;

    void clear() { m_cells.clear(); }
    void insert(uint32_t item, glm::vec3 centre, float radius);

    struct Question {
        const Frustum* frustum;
        float margin = 0;  // metres the frustum is grown by
        glm::vec3 eye{0.0f};
        float smallReach = 1e9f;   // small items farther than this are left out
        float middleReach = 1e9f;  // and middling ones farther than this
    };
    // Every item of a cell the frustum may see, each once.
    std::vector<uint32_t> visible(const Question& q) const;

    size_t cellCount() const { return m_cells.size(); }

private:
    struct Cell {
        glm::vec3 low{0.0f}, high{0.0f};  // round every sphere filed in it
        std::vector<uint32_t> large, middle, small;
    };
    uint64_t keyOf(glm::vec3 p) const;

    float m_cellSize;
    std::unordered_map<uint64_t, Cell> m_cells;
};

}  // namespace busline
