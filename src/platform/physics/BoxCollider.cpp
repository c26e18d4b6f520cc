/*
 * Builds a Bullet box from the size and the object's scale. Each setter reports to the world only
 * when its value really changes, which spares a rebuild.
 */
#include "platform/physics/BoxCollider.h"

#include <btBulletDynamicsCommon.h>

#include <string>

#include "platform/core/Log.h"
#include "platform/physics/BulletMath.h"

namespace bl {

ShapeParts BoxCollider::makeShape(const glm::vec3& scale) const {
    ShapeParts parts;
    // Bullet takes half extents, and abs() admits mirrored scales: size 2 at scale -3 gives 3. A
    // zero on one axis leaves the shape empty.
    const glm::vec3 half = glm::abs(m_size * scale) * 0.5f;
    if (half.x <= 0 || half.y <= 0 || half.z <= 0) {
        log().warning("BoxCollider on " + object().path() +
                      " has no volume; it collides with nothing");
        return parts;
    }
    parts.shape = std::make_unique<btBoxShape>(toBullet(half));
    return parts;
}

void BoxCollider::setCenter(glm::vec3 center) {
    if (center == m_center) return;
    m_center = center;
    settingsChanged();
}

void BoxCollider::setSize(glm::vec3 size) {
    if (size == m_size) return;
    m_size = size;
    settingsChanged();
}

void BoxCollider::setTrigger(bool trigger) {
    if (trigger == m_isTrigger) return;
    m_isTrigger = trigger;
    settingsChanged();
}

}  // namespace bl
