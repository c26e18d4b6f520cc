#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/physics/GroundCells.h"

// Bullet's types are only named here; its headers stay inside the physics sources.
struct btBroadphaseProxy;
class btVector3;

namespace bl {

// The world's static pieces by the ground cells (x, z) their bounds cover, so that a short ray
// (a wheel's, the camera's) looks at the few pieces near it instead of walking the whole
// broadphase. A piece wider than many cells is kept apart and looked at by every query.
class StaticRayGrid {
public:
    static constexpr float kCell = 16;  // metres
    static constexpr int kMaxCells = 64;

    void clear();
    void add(const btBroadphaseProxy* piece, const btVector3& lo, const btVector3& hi);

    // Calls visit(piece) once for each piece whose cells meet the box [lo, hi] on the ground:
    // every piece it may overlap, and some it does not.
    template <class Visit>
    void visit(const btVector3& lo, const btVector3& hi, Visit&& visit);

private:
    static GroundCells cellsOf(const btVector3& lo, const btVector3& hi);
    void visitRange(const GroundCells& r, std::vector<uint32_t>& found);

    std::vector<const btBroadphaseProxy*> m_objects;
    std::vector<uint32_t> m_seen;  // the query that last found each object
    uint32_t m_query = 0;
    std::vector<uint32_t> m_wide;
    std::unordered_map<uint64_t, std::vector<uint32_t>> m_cells;
    std::vector<uint32_t> m_found;
};

template <class Visit>
void StaticRayGrid::visit(const btVector3& lo, const btVector3& hi, Visit&& visit) {
    m_found.clear();
    visitRange(cellsOf(lo, hi), m_found);
    for (uint32_t i : m_found)
        visit(m_objects[i]);
}

}  // namespace bl
