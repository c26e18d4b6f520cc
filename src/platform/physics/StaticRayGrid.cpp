#include "platform/physics/StaticRayGrid.h"

#include <LinearMath/btVector3.h>

#include <algorithm>
#include <cmath>

namespace bl {

namespace {
// Bounds are widened by this much before they are cut into cells, so a piece that a query
// touches within rounding is still among those it looks at.
constexpr float kSlack = 0.05f;

}  // namespace

void StaticRayGrid::clear() {
    m_objects.clear();
    m_seen.clear();
    m_wide.clear();
    m_cells.clear();
}

GroundCells StaticRayGrid::cellsOf(const btVector3& lo, const btVector3& hi) {
    return GroundCells::of(lo.x() - kSlack, lo.z() - kSlack, hi.x() + kSlack, hi.z() + kSlack,
                           kCell);
}

void StaticRayGrid::add(const btBroadphaseProxy* piece, const btVector3& lo, const btVector3& hi) {
    const uint32_t index = uint32_t(m_objects.size());
    m_objects.push_back(piece);
    m_seen.push_back(0);
    const GroundCells r = cellsOf(lo, hi);
    if (r.count() > kMaxCells) {
        m_wide.push_back(index);
        return;
    }
    r.each([&](uint64_t key) { m_cells[key].push_back(index); });
}

void StaticRayGrid::visitRange(const GroundCells& r, std::vector<uint32_t>& found) {
    ++m_query;
    auto take = [&](uint32_t i) {
        if (m_seen[i] == m_query) return;
        m_seen[i] = m_query;
        found.push_back(i);
    };
    for (uint32_t i : m_wide)
        take(i);
    if (r.count() > kMaxCells) {
        // A long query: every piece.
        for (uint32_t i = 0; i < m_objects.size(); ++i)
            take(i);
        return;
    }
    r.each([&](uint64_t key) {
        auto it = m_cells.find(key);
        if (it == m_cells.end()) return;
        for (uint32_t i : it->second)
            take(i);
    });
}

}  // namespace bl
