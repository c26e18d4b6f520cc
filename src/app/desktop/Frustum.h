#pragma once

#include <array>

#include <glm/glm.hpp>

namespace busline {

// The six planes of a view's frustum, normals pointing inwards, taken from its view-projection
// matrix; tests whether a sphere or a box lies wholly outside.
class Frustum {
public:
    explicit Frustum(const glm::mat4& viewProjection);

    // Wholly outside, even grown by `margin` metres.
    bool outside(glm::vec3 centre, float radius, float margin = 0) const;
    bool outsideBox(glm::vec3 low, glm::vec3 high, float margin = 0) const;

private:
    std::array<glm::vec4, 6> m_planes;
};

}  // namespace busline
