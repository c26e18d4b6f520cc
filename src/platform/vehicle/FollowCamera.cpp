#include "platform/vehicle/FollowCamera.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

namespace bl {

namespace {

Object* firstActiveTagged(Object& o, const std::string& tag) {
    if (!o.activeInHierarchy()) return nullptr;
    if (o.compareTag(tag)) return &o;
    for (const auto& child : o.children()) {
        if (Object* found = firstActiveTagged(*child, tag)) return found;
    }
    return nullptr;
}

}  // namespace

void FollowCamera::Snap() { m_placed = false; }

Object* FollowCamera::followed() {
    if (Object* t = target.get()) return t;
    if (targetTag.empty()) return nullptr;
    Object* found = m_found.get();
    if (found && found->activeInHierarchy() && found->compareTag(targetTag)) return found;
    found = nullptr;
    for (const auto& root : engine().activeScene().roots()) {
        if ((found = firstActiveTagged(*root, targetTag))) break;
    }
    // A new object to follow is joined at once rather than swept towards.
    if (found != m_found.get()) m_placed = false;
    m_found = found;
    return found;
}

void FollowCamera::onLateFrame() {
    Object* t = followed();
    if (!t) return;
    glm::vec3 heading = t->forward();
    heading.y = 0;
    // Looking straight up or down the target has no heading; keep the last one.
    heading = glm::length(heading) > 1e-4f ? glm::normalize(heading) : m_heading;

    const float ease =
        !m_placed || smoothing <= 0 ? 1.0f : 1.0f - std::exp(-smoothing * float(clock().deltaTime));
    const glm::vec3 mixed = glm::mix(m_heading, heading, ease);
    m_heading = glm::length(mixed) > 1e-4f ? glm::normalize(mixed) : heading;

    const glm::vec3 wanted = t->position() - m_heading * distance + glm::vec3(0, height, 0);
    const glm::vec3 at = m_placed ? glm::mix(object().position(), wanted, ease) : wanted;
    const float yaw = std::atan2(m_heading.x, m_heading.z);
    object().setPosition(at);
    object().setRotation(glm::angleAxis(yaw, glm::vec3(0, 1, 0)) *
                         glm::angleAxis(glm::radians(pitch), glm::vec3(1, 0, 0)));
    m_placed = true;
}

}  // namespace bl
