/*
 * Files items under the ground cell of their centre and widens that cell's box round each sphere,
 * so a view's question tests the boxes alone and may return items that are themselves out of sight
 * or reach.
 */
#include "app/desktop/SpatialGrid.h"

#include <cmath>

namespace busline {

uint64_t SpatialGrid::keyOf(glm::vec3 p) const {
    // Floor, not truncation, keeps the cells either side of zero apart: with a cell size of 10, x
    // = -5 gives -1 and x = 5 gives 0.
    const auto i = static_cast<int32_t>(std::floor(p.x / m_cellSize));
    const auto j = static_cast<int32_t>(std::floor(p.z / m_cellSize));
    return static_cast<uint64_t>(static_cast<uint32_t>(i)) << 32 | static_cast<uint32_t>(j);
}

void SpatialGrid::insert(uint32_t item, glm::vec3 centre, float radius) {
    const glm::vec3 low = centre - glm::vec3(radius), high = centre + glm::vec3(radius);
    auto [it, fresh] = m_cells.try_emplace(keyOf(centre));
    Cell& c = it->second;
    // A new cell's box is a point at the origin, so the first item replaces it; merging would
    // stretch the box to there.
    const bool empty = c.large.empty() && c.middle.empty() && c.small.empty();
    c.low = empty ? low : glm::min(c.low, low);
    c.high = empty ? high : glm::max(c.high, high);
    (radius < smallRadius ? c.small : radius < middleRadius ? c.middle : c.large).push_back(item);
}

std::vector<uint32_t> SpatialGrid::visible(const Question& q) const {
    std::vector<uint32_t> out;
    for (const auto& [key, c] : m_cells) {
        if (q.frustum->outsideBox(c.low, c.high, q.margin)) continue;
        out.insert(out.end(), c.large.begin(), c.large.end());
        // The nearest point of the cell's box decides whether its small and middling items are
        // in reach.
        const float away = glm::distance(glm::clamp(q.eye, c.low, c.high), q.eye);
        if (away <= q.middleReach) out.insert(out.end(), c.middle.begin(), c.middle.end());
        if (away <= q.smallReach) out.insert(out.end(), c.small.begin(), c.small.end());
    }
    return out;
}

}  // namespace busline
