/*
 * Finds the triangles a ray may hit by looking up ground cells (x and z only) instead of
 * descending Bullet's tree. The first rayTest calls build, which files the tree's leaves by cell.
 * Later rays go into the mesh's frame, collect leaves from their cells, repeat Bullet's two bounds
 * tests on each and pass the survivors through processNode to Report, which feeds the caller's
 * result. The scratch fields m_seen and m_found are shared between rays, so one grid serves one
 * ray at a time.
 */
#include "platform/physics/MeshRayGrid.h"

#include <BulletCollision/CollisionShapes/btOptimizedBvh.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace bl {

namespace {

constexpr float kSmallestCell = 4;  // metres
constexpr float kLargestCell = 256;

// Hands each hit to the world's result callback as Bullet's ray test does: the normal turned
// into world terms.
struct Report : btTriangleRaycastCallback {
    // Keeps references to the result, object and transform, so a Report must not outlive the
    // rayTest call that made it.
    Report(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& into,
           const btCollisionObject& hit, const btTransform& placed)
        : btTriangleRaycastCallback(from, to, into.m_flags),
          result(into),
          object(hit),
          transform(placed) {}
    btScalar reportHit(const btVector3& hitNormalLocal, btScalar hitFraction, int partId,
                       int triangleIndex) override {
        btCollisionWorld::LocalShapeInfo shapeInfo;
        shapeInfo.m_shapePart = partId;
        shapeInfo.m_triangleIndex = triangleIndex;
        const btVector3 hitNormalWorld = transform.getBasis() * hitNormalLocal;
        btCollisionWorld::LocalRayResult ray(&object, &shapeInfo, hitNormalWorld, hitFraction);
        // The returned fraction becomes this callback's m_hitFraction, so later triangles have to
        // be nearer to be reported.
        return result.addSingleResult(ray, true);
    }
    btCollisionWorld::RayResultCallback& result;
    const btCollisionObject& object;
    const btTransform& transform;
};

}  // namespace

MeshRayGrid::MeshRayGrid(btBvhTriangleMeshShape& shape) : m_shape(shape) {}

// Height is ignored: a box covers the same cells however tall it is. The result depends on m_cell
// and m_slack, so build sets both before it files a leaf.
GroundCells MeshRayGrid::cellsOf(const btVector3& lo, const btVector3& hi) const {
    return GroundCells::of(lo.x() - m_slack, lo.z() - m_slack, hi.x() + m_slack, hi.z() + m_slack,
                           m_cell);
}

void MeshRayGrid::build() {
    m_built = true;
    const btOptimizedBvh& bvh = *m_shape.getOptimizedBvh();
    // The const_cast is there because Bullet's getter for the node array is not const; the nodes
    // are only read here.
    auto& nodes = const_cast<btOptimizedBvh&>(bvh).getQuantizedNodeArray();
    if (nodes.size() == 0) return;
    // A ray's bounds and a leaf's are rounded out to the tree's grid by up to two steps of it.
    const unsigned short zero[3] = {0, 0, 0};
    const unsigned short one[3] = {1, 1, 1};
    const btVector3 step = bvh.unQuantize(one) - bvh.unQuantize(zero);
    // One step of the tree's grid is the gap between quantized 0 and 1. With steps of 0.01 the
    // slack is 3 * 0.01 + 0.01 = 0.04.
    m_slack = 3 * std::max(step.x(), step.z()) + 0.01f;
    // The root's escape index spans the whole tree; a lone leaf is the whole tree.
    const int count = nodes[0].isLeafNode() ? 1 : nodes[0].getEscapeIndex();
    for (int i = 0; i < count; ++i) {
        if (nodes[i].isLeafNode()) m_leaves.push_back(i);
    }
    // Sized by nodes, not leaves, since it is indexed by node index. Zero means not taken yet, as
    // gather raises m_query to 1 before its first use.
    m_seen.assign(size_t(count), 0);
    // Cells a quarter as wide as the triangles: a short ray looks in one and meets few, and
    // each triangle is filed in a few dozen cells at most.
    double across = 0;
    for (int index : m_leaves) {
        const btQuantizedBvhNode& node = nodes[index];
        const btVector3 size =
            bvh.unQuantize(node.m_quantizedAabbMax) - bvh.unQuantize(node.m_quantizedAabbMin);
        across += std::max(size.x(), size.z());
    }
    if (!m_leaves.empty()) {
        // Leaves averaging 40 across give cells of 10; an average under 16 is held at the smallest
        // cell, 4.
        m_cell =
            std::clamp(float(across / double(m_leaves.size())) / 4, kSmallestCell, kLargestCell);
    }
    for (int index : m_leaves) {
        const btQuantizedBvhNode& node = nodes[index];
        const GroundCells r = cellsOf(bvh.unQuantize(node.m_quantizedAabbMin),
                                      bvh.unQuantize(node.m_quantizedAabbMax));
        if (r.count() > kMaxCells) {
            m_wide.push_back(index);
            continue;
        }
        // m_leaves is in ascending order, so each cell's list comes out sorted too; rayTest relies
        // on that when it reads a single cell's list directly.
        r.each([&](uint64_t key) { m_cells[key].push_back(index); });
    }
}

// Reads one triangle's corners out of the mesh's raw buffers, which may hold float or double
// vertices and indices of several widths, and hands them to the callback scaled. The lock taken on
// the part is released after the callback returns.
void MeshRayGrid::processNode(btTriangleCallback& callback, int part, int triangle) const {
    // The triangle as Bullet's tree walk reads it from the mesh.
    const btStridingMeshInterface& mesh = *m_shape.getMeshInterface();
    const unsigned char* vertexBase;
    int vertices;
    PHY_ScalarType type;
    int stride;
    const unsigned char* indexBase;
    int indexStride;
    int faces;
    PHY_ScalarType indexType;
    mesh.getLockedReadOnlyVertexIndexBase(&vertexBase, vertices, type, stride, &indexBase,
                                          indexStride, faces, indexType, part);
    // Strides are in bytes, so the offset is added to a byte pointer first; the index type is
    // sorted out per corner below.
    const auto* indices =
        reinterpret_cast<const unsigned int*>(indexBase + ptrdiff_t(triangle) * indexStride);
    const btVector3& scale = mesh.getScaling();
    btVector3 corners[3];
    for (int j = 2; j >= 0; --j) {
        const int index =
            indexType == PHY_SHORT     ? reinterpret_cast<const unsigned short*>(indices)[j]
            : indexType == PHY_INTEGER ? int(indices[j])
                                       : reinterpret_cast<const unsigned char*>(indices)[j];
        if (type == PHY_FLOAT) {
            const auto* v = reinterpret_cast<const float*>(vertexBase + ptrdiff_t(index) * stride);
            corners[j] = btVector3(v[0] * scale.getX(), v[1] * scale.getY(), v[2] * scale.getZ());
        } else {
            const auto* v = reinterpret_cast<const double*>(vertexBase + ptrdiff_t(index) * stride);
            corners[j] = btVector3(btScalar(v[0]) * scale.getX(), btScalar(v[1]) * scale.getY(),
                                   btScalar(v[2]) * scale.getZ());
        }
    }
    callback.processTriangle(corners, part, triangle);
    mesh.unLockReadOnlyVertexBase(part);
}

// A leaf filed in several of the ray's cells is taken once: its m_seen entry equals m_query after
// the first visit. Raising m_query forgets the previous ray's marks without clearing the array.
void MeshRayGrid::gather(const GroundCells& r) {
    ++m_query;
    m_found.clear();
    auto take = [&](int index) {
        if (m_seen[size_t(index)] == m_query) return;
        m_seen[size_t(index)] = m_query;
        m_found.push_back(index);
    };
    // Too many cells to look up, so every leaf is taken. m_leaves already includes the wide ones
    // and is in tree order, hence no sort.
    if (r.count() > kMaxCells) {
        for (int index : m_leaves)
            take(index);
        return;
    }
    for (int index : m_wide)
        take(index);
    r.each([&](uint64_t key) {
        auto it = m_cells.find(key);
        if (it == m_cells.end()) return;
        for (int index : it->second)
            take(index);
    });
    // The walk meets leaves in the order they lie in the tree.
    std::sort(m_found.begin(), m_found.end());
}

void MeshRayGrid::rayTest(const btTransform& rayFrom, const btTransform& rayTo,
                          const btCollisionObject& object,
                          btCollisionWorld::RayResultCallback& result) {
    if (!m_built) build();
    const btTransform& placed = object.getWorldTransform();
    const btTransform toLocal = placed.inverse();
    const btVector3 from = toLocal * rayFrom.getOrigin();
    const btVector3 to = toLocal * rayTo.getOrigin();
    Report report(from, to, result, object, placed);
    // Starts from the nearest hit found so far in the world, so triangles behind it are turned
    // down.
    report.m_hitFraction = result.m_closestHitFraction;

    // The tree walk's ray: its inverse direction, and its bounds on the tree's grid.
    btVector3 direction = to - from;
    direction.normalize();
    // The ray's length, taken before direction is overwritten with its inverse below; btRayAabb2
    // needs it as the far limit.
    const btScalar lambdaMax = direction.dot(to - from);
    for (int i = 0; i < 3; ++i) {
        // A ray straight down has x and z of zero; the large value stands in for a division by
        // zero.
        direction[i] =
            direction[i] == btScalar(0.0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / direction[i];
    }
    const unsigned int sign[3] = {direction[0] < 0.0, direction[1] < 0.0, direction[2] < 0.0};
    btVector3 lo = from;
    btVector3 hi = from;
    lo.setMin(to);
    hi.setMax(to);
    const btOptimizedBvh& bvh = *m_shape.getOptimizedBvh();
    unsigned short qlo[3];
    unsigned short qhi[3];
    // The low corner is rounded down and the high one up, so the integer test cannot lose a leaf
    // the ray touches.
    bvh.quantizeWithClamp(qlo, lo, 0);
    bvh.quantizeWithClamp(qhi, hi, 1);

    const GroundCells r = cellsOf(lo, hi);
    const std::vector<int>* leaves = &m_found;
    if (r.single() && m_wide.empty()) {
        // A ray within one cell, as a wheel's is: its list holds each leaf once, in order.
        auto it = m_cells.find(GroundCells::key(r.x0, r.z0));
        // Returning here misses nothing, because this branch is taken only when m_wide is empty.
        if (it == m_cells.end()) return;
        leaves = &it->second;
    } else {
        gather(r);
    }
    auto& nodes = const_cast<btOptimizedBvh&>(bvh).getQuantizedNodeArray();
    for (int index : *leaves) {
        const btQuantizedBvhNode& node = nodes[index];
        // A cheap integer test comes first; the boxes it lets through are unquantized and tested
        // against the ray itself.
        if (!testQuantizedAabbAgainstQuantizedAabb(qlo, qhi, node.m_quantizedAabbMin,
                                                   node.m_quantizedAabbMax)) {
            continue;
        }
        const btVector3 bounds[2] = {bvh.unQuantize(node.m_quantizedAabbMin),
                                     bvh.unQuantize(node.m_quantizedAabbMax)};
        btScalar param = 1.0;
        if (!btRayAabb2(from, direction, sign, bounds, param, 0.0f, lambdaMax)) continue;
        processNode(report, node.getPartId(), node.getTriangleIndex());
    }
}

}  // namespace bl
