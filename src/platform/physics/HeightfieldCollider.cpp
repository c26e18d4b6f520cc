/*
 * Loads the height grid on the first build and wraps it in a Bullet heightfield. The grid is
 * shared and constant: the collider, its shape and callers of grid() hold the same heights.
 * offset() depends on the grid, so it has its real value only once Load() has run, through
 * makeShape() or directly.
 */
#include "platform/physics/HeightfieldCollider.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <btBulletDynamicsCommon.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/scene/ContentPath.h"
#include "platform/scene/SceneLoader.h"

namespace bl {

bool HeightfieldCollider::Load() {
    // Set before the outcome is known, so a refused file is not read and reported again at each
    // build; only a direct call tries again.
    m_tried = true;
    m_grid.reset();
    auto* loader = engine().system<SceneLoader>();
    const ContentPath content(loader ? loader->contentRoot() : std::filesystem::path("content"));
    std::string error;
    std::optional<HeightGrid> read;
    if (auto path = content.resolve(file, error))
        read = HeightGrid::read(*path, columns, rows, heightScale, error);
    if (!read) {
        log().error("HeightfieldCollider on " + object().path() + ": the terrain file '" + file +
                    "' is refused: " + error);
        return false;
    }
    if (!surfaceFile.empty()) {
        std::optional<std::filesystem::path> path = content.resolve(surfaceFile, error);
        if (!path || !read->readSurface(*path, error)) {
            log().error("HeightfieldCollider on " + object().path() + ": the surface file '" +
                        surfaceFile + "' is refused: " + error);
        }
    }
    m_grid = std::make_shared<const HeightGrid>(std::move(*read));
    return true;
}

// For heights from -2 to 10 this gives 4, which puts height 0 back at the object's origin.
glm::vec3 HeightfieldCollider::offset() const {
    // Bullet centres the shape between its lowest and highest heights.
    return m_grid ? glm::vec3(0, (m_grid->lowest + m_grid->highest) / 2, 0) : glm::vec3(0.0f);
}

ShapeParts HeightfieldCollider::makeShape(const glm::vec3& scale) const {
    ShapeParts parts;
    // The first build reads the file, after the scene has set every field.
    if (!m_tried) const_cast<HeightfieldCollider*>(this)->Load();
    if (!m_grid) return parts;
    auto shape = std::make_unique<btHeightfieldTerrainShape>(m_grid->columns, m_grid->rows,
                                                             m_grid->heights.data(), m_grid->lowest,
                                                             m_grid->highest, 1, false);
    // Bullet's grid points lie one unit apart, so the spacing goes into the scale: 2 metres at
    // scale 1.5 gives 3. The heights already carry heightScale.
    shape->setLocalScaling(btVector3(spacing * scale.x, scale.y, spacing * scale.z));
    shape->buildAccelerator();
    parts.shape = std::move(shape);
    // Bullet reads the heights in place through a bare pointer. This share keeps them alive if
    // Load() replaces m_grid while the shape is in use.
    parts.data = m_grid;
    return parts;
}

}  // namespace bl
