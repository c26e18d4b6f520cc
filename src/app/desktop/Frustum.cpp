#include "app/desktop/Frustum.h"

namespace busline {

Frustum::Frustum(const glm::mat4& viewProjection) {
    // Each plane is the fourth row of the matrix plus or minus one of the first three.
    const glm::vec4 w(viewProjection[0][3], viewProjection[1][3], viewProjection[2][3],
                      viewProjection[3][3]);
    for (int k = 0; k < 3; ++k) {
        const glm::vec4 row(viewProjection[0][k], viewProjection[1][k], viewProjection[2][k],
                            viewProjection[3][k]);
        m_planes[2 * static_cast<size_t>(k)] = w + row;
        m_planes[2 * static_cast<size_t>(k) + 1] = w - row;
    }
    for (glm::vec4& p : m_planes)
        p /= glm::length(glm::vec3(p));
}

bool Frustum::outside(glm::vec3 centre, float radius, float margin) const {
    for (const glm::vec4& p : m_planes) {
        if (glm::dot(glm::vec3(p), centre) + p.w < -(radius + margin)) return true;
    }
    return false;
}

bool Frustum::outsideBox(glm::vec3 low, glm::vec3 high, float margin) const {
    for (const glm::vec4& p : m_planes) {
        // The corner farthest along the plane's normal: if even it is behind, all are.
        const glm::vec3 far(p.x >= 0 ? high.x : low.x, p.y >= 0 ? high.y : low.y,
                            p.z >= 0 ? high.z : low.z);
        if (glm::dot(glm::vec3(p), far) + p.w < -margin) return true;
    }
    return false;
}

}  // namespace busline
