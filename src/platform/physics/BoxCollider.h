#pragma once

#include <glm/glm.hpp>

#include "platform/core/Reflection.h"
#include "platform/physics/Collider.h"

namespace bl {

// A box in the object's frame: part of a body, a static block, or a trigger volume. Its settings
// are written through the setters, so the world hears of each change.
class BoxCollider : public Collider {
public:
    const glm::vec3& center() const { return m_center; }
    const glm::vec3& size() const { return m_size; }
    bool isTrigger() const { return m_isTrigger; }
    void setCenter(glm::vec3 center);
    void setSize(glm::vec3 size);
    void setTrigger(bool trigger);

    bool trigger() const override { return m_isTrigger; }

    static void describe(Table<BoxCollider>& t) {
        t.field("center", &BoxCollider::m_center, &BoxCollider::setCenter)
            .field("size", &BoxCollider::m_size, &BoxCollider::setSize)
            .field("isTrigger", &BoxCollider::m_isTrigger, &BoxCollider::setTrigger);
    }

protected:
    ShapeParts makeShape(const glm::vec3& scale) const override;
    glm::vec3 offset() const override { return m_center; }

private:
    glm::vec3 m_center{0.0f};
    glm::vec3 m_size{1.0f};
    bool m_isTrigger = false;
};

}  // namespace bl
