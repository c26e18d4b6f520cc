#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "platform/core/Reflection.h"
#include "platform/physics/Collider.h"

namespace bl {

// Static ground: a triangle mesh (roads, terrain) or, when `plane` has a size, a flat rectangle
// of that width (x) and depth (z) in the object's plane, centred on its origin. Meshes never move
// with a body; change the data, then call Rebuild.
class MeshCollider : public Collider {
public:
    std::vector<glm::vec3> vertices;
    std::vector<int> triangles;  // three vertex indices a triangle

    const glm::vec2& plane() const { return m_plane; }
    void setPlane(glm::vec2 plane);
    // Builds the shape again from the current data at the next step.
    void Rebuild();

    static void describe(Table<MeshCollider>& t) {
        t.field("vertices", &MeshCollider::vertices)
            .field("triangles", &MeshCollider::triangles)
            .field("plane", &MeshCollider::m_plane, &MeshCollider::setPlane)
            .operation("Rebuild", &MeshCollider::Rebuild);
    }

protected:
    ShapeParts makeShape(const glm::vec3& scale) const override;
    bool joinsBodies() const override { return false; }

private:
    bool isPlane() const { return m_plane.x > 0 && m_plane.y > 0; }

    glm::vec2 m_plane{0.0f};
};

}  // namespace bl
