#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace busline {

// The steps the waypoint walkers share.
struct WalkStep {
    // At most `step` from `from` straight towards `to`; exactly `to` when it is nearer.
    static glm::vec3 towards(const glm::vec3& from, const glm::vec3& to, float step);
    // The rotation that looks along `direction` with the world's up: the identity for a
    // direction of (nearly) no length, `otherwise` for one straight up or down, which has no
    // heading.
    static glm::quat lookAlong(const glm::vec3& direction, const glm::quat& otherwise);
};

}  // namespace busline
