/*
 * Moves a point a bounded step towards a goal and turns a direction into a rotation, keeping no
 * state.
 */
#include "rules/WalkStep.h"

namespace busline {

glm::vec3 WalkStep::towards(const glm::vec3& from, const glm::vec3& to, float step) {
    const glm::vec3 d = to - from;
    const float length = glm::length(d);
    // The zero test stops a division by zero when step is negative and both points coincide.
    if (length <= step || length == 0.0f) return to;
    return from + d * (step / length);
}

glm::quat WalkStep::lookAlong(const glm::vec3& direction, const glm::quat& otherwise) {
    const float length = glm::length(direction);
    if (length <= 1e-5f) return glm::quat(1, 0, 0, 0);
    const glm::vec3 d = direction / length;
    const glm::vec3 up(0, 1, 0);
    if (glm::length(glm::cross(d, up)) < 1e-4f) return otherwise;
    // Objects face their +z axis.
    return glm::quatLookAtLH(d, up);
}

}  // namespace busline
