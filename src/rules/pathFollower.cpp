/*
 * Moves a figure from waypoint to waypoint, one step a frame, once its doors allow it. `count` is
 * the waypoint being walked to, and it advances only when the figure is within Distance of it.
 */
#include "rules/pathFollower.h"

#include <algorithm>

#include "platform/core/Activation.h"
#include "platform/core/Clock.h"
#include "rules/WalkStep.h"

namespace busline {

void pathFollower::onFirstFrame() {
    object().setActive(true);
    if (exitBus) seatPassengers(false);
}

void pathFollower::onFrame() {
    // A walk without its waypoints has nowhere to go; it stays where it is.
    if (count < 0 || count >= static_cast<int>(Way.size())) return;
    bl::Object* target = Way[static_cast<size_t>(count)].get();
    if (!target) return;
    // Until the bus's doors open the walker stands where it waits.
    if (!m_setOff) m_setOff = doors.empty() || doorsOpen();
    if (!m_setOff) return;
    const float dt = static_cast<float>(clock().deltaTime);
    const glm::vec3 now = WalkStep::towards(object().position(), target->position(), Speed * dt);
    object().setPosition(now);
    glm::quat goal = target->rotation();
    const glm::quat from = object().rotation();
    // A quaternion and its negative are the same rotation; flipping the goal makes the blend take
    // the shorter way round.
    if (glm::dot(from, goal) < 0) goal = -goal;
    // The clamp keeps a long frame from turning past the goal. At 0.02 seconds and a Speed1 of 5,
    // the figure turns a tenth of the way.
    object().setRotation(
        glm::normalize(glm::lerp(from, goal, std::clamp(dt * Speed1, 0.0f, 1.0f))));
    if (glm::distance(now, target->position()) > Distance) return;
    // With three waypoints, reaching 0 or 1 moves on and reaching 2 ends the walk.
    if (count < static_cast<int>(Way.size()) - 1) {
        ++count;
        return;
    }
    if (!exitBus) seatPassengers(true);
    object().setActive(false);
}

bool pathFollower::doorsOpen() const {
    return std::any_of(doors.begin(), doors.end(), [this](const auto& d) {
        const bl::Animator* a = d.get();
        return a && a->getBool(doorFlag);
    });
}

void pathFollower::seatPassengers(bool seated) const {
    for (const auto& p : sittingPassengers)
        bl::setActive(p, seated);
}

}  // namespace busline
