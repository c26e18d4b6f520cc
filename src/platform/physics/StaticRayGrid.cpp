#include "platform/physics/StaticRayGrid.h"

#include <LinearMath/btVector3.h>

#include <algorithm>
#include <cmath>

namespace bl {

namespace {
// Bounds are widened by this much before they are cut into cells, so a piece that a query
// touches within rounding is still among those it looks at.
constexpr float kSlack = 0.05f;

// Far-off or undefined bounds land on the edge of a range wide enough to be kept apart.
int cell(float v) {
    constexpr float kEdge = 1e6f;
    const float c = std::floor(v / StaticRayGrid::kCell);
    if (c > -kEdge && c < kEdge) return int(c);
    return c >= kEdge ? int(kEdge) : -int(kEdge);
}
}  // namespace

void StaticRayGrid::clear() {
    m_objects.clear();
    m_seen.clear();
    m_wide.clear();
    m_cells.clear();
}

StaticRayGrid::Range StaticRayGrid::cellsOf(const btVector3& lo, const btVector3& hi) {
    return {cell(lo.x() - kSlack), cell(lo.z() - kSlack), cell(hi.x() + kSlack),
            cell(hi.z() + kSlack)};
}

void StaticRayGrid::add(const btCollisionObject* object, const btVector3& lo, const btVector3& hi) {
    const uint32_t index = uint32_t(m_objects.size());
    m_objects.push_back(object);
    m_seen.push_back(0);
    const Range r = cellsOf(lo, hi);
    if (int64_t(r.x1 - r.x0 + 1) * (r.z1 - r.z0 + 1) > kMaxCells) {
        m_wide.push_back(index);
        return;
    }
    for (int x = r.x0; x <= r.x1; ++x) {
        for (int z = r.z0; z <= r.z1; ++z)
            m_cells[key(x, z)].push_back(index);
    }
}

void StaticRayGrid::visitRange(const Range& r, std::vector<uint32_t>& found) {
    ++m_query;
    auto take = [&](uint32_t i) {
        if (m_seen[i] == m_query) return;
        m_seen[i] = m_query;
        found.push_back(i);
    };
    for (uint32_t i : m_wide)
        take(i);
    if (int64_t(r.x1 - r.x0 + 1) * (r.z1 - r.z0 + 1) > kMaxCells) {
        // A long query: every piece.
        for (uint32_t i = 0; i < m_objects.size(); ++i)
            take(i);
        return;
    }
    for (int x = r.x0; x <= r.x1; ++x) {
        for (int z = r.z0; z <= r.z1; ++z) {
            auto it = m_cells.find(key(x, z));
            if (it == m_cells.end()) continue;
            for (uint32_t i : it->second)
                take(i);
        }
    }
}

}  // namespace bl
