#pragma once

#include <glm/glm.hpp>

#include "platform/core/Reflection.h"
#include "platform/physics/Collider.h"

namespace bl {

// A box in the object's frame: part of a body, a static block, or a trigger volume.
class BoxCollider : public Collider {
public:
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};
    bool isTrigger = false;

    bool trigger() const override { return isTrigger; }

    static void describe(Table<BoxCollider>& t) {
        t.field("center", &BoxCollider::center)
            .field("size", &BoxCollider::size)
            .field("isTrigger", &BoxCollider::isTrigger);
    }

protected:
    ShapeParts makeShape(const glm::vec3& scale) const override;
    glm::vec3 offset() const override { return center; }
    bool settingsChanged() const override;
    void rememberSettings() override;

private:
    glm::vec3 m_builtCenter{0.0f};
    glm::vec3 m_builtSize{1.0f};
    bool m_builtTrigger = false;
};

}  // namespace bl
