/*
 * Builds a Bullet box from the size and the object's scale, and keeps copies of the settings last
 * built so that a change can be noticed.
 */
#include "platform/physics/BoxCollider.h"

#include <btBulletDynamicsCommon.h>

#include <string>

#include "platform/core/Log.h"
#include "platform/physics/BulletMath.h"

namespace bl {

ShapeParts BoxCollider::makeShape(const glm::vec3& scale) const {
    ShapeParts parts;
    // Bullet takes half extents, and abs admits mirrored scales: size (2, 1, 4) with scale (1, -1,
    // 1) gives (1, 0.5, 2).
    const glm::vec3 half = glm::abs(size * scale) * 0.5f;
    if (half.x <= 0 || half.y <= 0 || half.z <= 0) {
        log().warning("BoxCollider on " + object().path() +
                      " has no volume; it collides with nothing");
        return parts;
    }
    parts.shape = std::make_unique<btBoxShape>(toBullet(half));
    return parts;
}

bool BoxCollider::settingsChanged() const {
    return center != m_builtCenter || size != m_builtSize || isTrigger != m_builtTrigger;
}

void BoxCollider::rememberSettings() {
    m_builtCenter = center;
    m_builtSize = size;
    m_builtTrigger = isTrigger;
}

}  // namespace bl
