#pragma once

// Inside the physics sources only, like Bullet's other headers.
#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/physics/GroundCells.h"

namespace bl {

// A ray test against one triangle mesh that finds the triangles near the ray through a ground
// grid of its tree's leaves, instead of walking the tree from the top (a town's ground holds
// thousands of triangles and a wheel's ray meets one or two). Each leaf is tested the way
// Bullet's walk tests it and the triangles go to Bullet's own triangle test in the walk's
// order, so the nearest hit is the one Bullet's ray test finds, to the bit.
class MeshRayGrid {
public:
    static constexpr int kMaxCells = 64;

    explicit MeshRayGrid(btBvhTriangleMeshShape& shape);

    // Bullet's ray test of one object whose shape is this mesh, with its result callback.
    void rayTest(const btTransform& rayFrom, const btTransform& rayTo,
                 const btCollisionObject& object, btCollisionWorld::RayResultCallback& result);

private:
    GroundCells cellsOf(const btVector3& lo, const btVector3& hi) const;
    void build();
    // The leaves filed in the cells of r, each once, in the walk's order, into m_found.
    void gather(const GroundCells& r);
    void processNode(btTriangleCallback& callback, int part, int triangle) const;

    btBvhTriangleMeshShape& m_shape;
    bool m_built = false;
    float m_cell = 8;   // metres, in the mesh's own frame, set by the size of its triangles
    float m_slack = 0;  // beyond the rounding of the tree's bounds and the ray's
    // Leaves by their node index in the tree, which is the order the walk meets them in.
    std::vector<int> m_leaves;
    std::unordered_map<uint64_t, std::vector<int>> m_cells;
    std::vector<int> m_wide;       // leaves over too many cells, looked at by every ray
    std::vector<uint32_t> m_seen;  // by node index: the query that last took it
    uint32_t m_query = 0;
    std::vector<int> m_found;
};

}  // namespace bl
