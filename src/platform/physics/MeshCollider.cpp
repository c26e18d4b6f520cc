/*
 * Turns vertex and index lists, or a flat rectangle cut into tiles, into a static Bullet triangle
 * mesh with the object's scale baked into its corners. makeShape fills the mesh, then withRayGrid
 * wraps it in a shape and a MeshRayGrid. The shape points at the mesh and the grid at the shape,
 * so ShapeParts carries all three together. Bad indices are logged and give parts without a shape.
 */
#include "platform/physics/MeshCollider.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Log.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/MeshRayGrid.h"

namespace bl {

namespace {

// A plane is cut into tiles no wider than this: Bullet's convex tests lose precision on very
// large faces, and wheel rays then miss the ground.
constexpr float kTile = 40;
// Caps a plane at 256 * 256 * 2 = 131072 triangles; past 10240 a side the tiles grow wider than
// kTile.
constexpr int kMostTiles = 256;

// A side of 100 gives ceil(2.5) = 3 tiles.
int tilesAlong(float size) { return std::clamp(int(std::ceil(size / kTile)), 1, kMostTiles); }

// The mesh's shape, with the grid that the world's rays meet it through.
ShapeParts withRayGrid(ShapeParts parts) {
    auto shape = std::make_unique<btBvhTriangleMeshShape>(parts.mesh.get(), true);
    auto grid = std::make_shared<MeshRayGrid>(*shape);
    // RayProbe::test in PhysicsWorld.cpp looks for this pointer to send rays through the grid;
    // parts.data keeps the grid alive.
    shape->setUserPointer(grid.get());
    parts.data = std::move(grid);
    parts.shape = std::move(shape);
    return parts;
}

}  // namespace

void MeshCollider::Rebuild() { settingsChanged(); }

void MeshCollider::setPlane(glm::vec2 plane) {
    if (plane == m_plane) return;
    m_plane = plane;
    settingsChanged();
}

ShapeParts MeshCollider::makeShape(const glm::vec3& scale) const {
    ShapeParts parts;
    if (isPlane()) {
        // abs keeps the size positive under a mirroring scale, so the triangles still face up.
        const glm::vec2 size = glm::abs(m_plane * glm::vec2(scale.x, scale.z));
        const int nx = tilesAlong(size.x);
        const int nz = tilesAlong(size.y);
        auto mesh = std::make_unique<btTriangleMesh>();
        auto corner = [&](int i, int k) {
            return btVector3(size.x * (float(i) / float(nx) - 0.5f), 0,
                             size.y * (float(k) / float(nz) - 0.5f));
        };
        for (int i = 0; i < nx; ++i) {
            for (int k = 0; k < nz; ++k) {
                mesh->addTriangle(corner(i, k), corner(i, k + 1), corner(i + 1, k + 1));
                mesh->addTriangle(corner(i, k), corner(i + 1, k + 1), corner(i + 1, k));
            }
        }
        parts.mesh = std::move(mesh);
        return withRayGrid(std::move(parts));
    }
    const std::string where = "MeshCollider on " + object().path();
    if (triangles.empty() || triangles.size() % 3 != 0) {
        log().error(where + ": 'triangles' needs three indices a triangle, got " +
                    std::to_string(triangles.size()));
        return parts;
    }
    // Checked before the mesh is filled, because the loop below indexes vertices without a bounds
    // check.
    for (size_t i = 0; i < triangles.size(); ++i) {
        if (triangles[i] < 0 || size_t(triangles[i]) >= vertices.size()) {
            log().error(where + ": triangles[" + std::to_string(i) +
                        "] = " + std::to_string(triangles[i]) + " is not one of the " +
                        std::to_string(vertices.size()) + " vertices");
            return parts;
        }
    }
    auto mesh = std::make_unique<btTriangleMesh>();
    for (size_t i = 0; i < triangles.size(); i += 3) {
        mesh->addTriangle(toBullet(vertices[size_t(triangles[i])] * scale),
                          toBullet(vertices[size_t(triangles[i + 1])] * scale),
                          toBullet(vertices[size_t(triangles[i + 2])] * scale));
    }
    parts.mesh = std::move(mesh);
    return withRayGrid(std::move(parts));
}

}  // namespace bl
