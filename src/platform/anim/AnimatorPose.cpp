#include "platform/anim/AnimatorPose.h"

#include <algorithm>

#include "platform/anim/Animator.h"
#include "platform/core/Clock.h"
#include "platform/core/Object.h"

namespace bl {

void AnimatorPose::onCreate() {
    m_restPosition = object().localPosition();
    m_restRotation = object().localRotation();
}

bool AnimatorPose::latched() {
    const int opened = animator->triggerCount(onTrigger);
    const int closed = animator->triggerCount(offTrigger);
    // Both fired since the last frame: the later one is unknown, so the one that fired more
    // often wins and a tie keeps the state.
    const int newOn = opened - m_onSeen, newOff = closed - m_offSeen;
    if (newOn > newOff) m_latch = true;
    if (newOff > newOn) m_latch = false;
    m_onSeen = opened;
    m_offSeen = closed;
    return m_latch;
}

bool AnimatorPose::readState() {
    if (!animator) return false;
    if (whileEnabled) return animator->enabled();
    if (!parameter.empty()) return animator->getBool(parameter);
    if (!onTrigger.empty() || !offTrigger.empty()) return latched();
    return false;
}

void AnimatorPose::onFrame() {
    const float dt = static_cast<float>(clock().deltaTime);
    m_on = readState();
    const bool isOn = m_on;
    const float rate = seconds > 0 ? dt / seconds : 1.0f;
    m_amount = std::clamp(m_amount + (isOn ? rate : -rate), 0.0f, 1.0f);
    if (isOn) m_spun += spin * dt;
    // Smooth at both ends, as a hinge or a slide would move.
    const float s = m_amount * m_amount * (3 - 2 * m_amount);
    object().setLocalPosition(m_restPosition + onOffset * s);
    const glm::quat turned = glm::quat(glm::radians(onRotation * s + m_spun));
    object().setLocalRotation(m_restRotation * turned);
}

}  // namespace bl
