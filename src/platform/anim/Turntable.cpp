/*
 * Adds a small turn to the local rotation each frame, multiplied on the left so it goes about the
 * parent's y axis.
 */
#include "platform/anim/Turntable.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/core/Clock.h"
#include "platform/core/Object.h"

namespace bl {

void Turntable::onFrame() {
    float angle = glm::radians(degreesPerSecond) * static_cast<float>(clock().unscaledDeltaTime);
    Object& o = object();
    o.setLocalRotation(glm::angleAxis(angle, glm::vec3(0, 1, 0)) * o.localRotation());
}

}  // namespace bl
