/*
 * Walks its object along the waypoints in order, turning it smoothly towards the current one.
 * currentWaypointIndex carries the progress from frame to frame. A path empty at the start
 * disables the component, while one emptied later only halts it until waypoints are back.
 */
#include "rules/FollowWay.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "rules/WalkStep.h"

namespace busline {

void FollowWay::onFirstFrame() {
    if (!waypoints.empty()) return;
    log().error("No waypoints assigned to the PathFollower.");
    setEnabled(false);
}

void FollowWay::onFrame() {
    // A path emptied while walking (by the console or a scene change) leaves nothing to walk
    // to, round or not: the walker stands where it is.
    if (waypoints.empty()) {
        if (!m_reportedEmpty) log().warning("The PathFollower's waypoints were emptied: it stops.");
        m_reportedEmpty = true;
        return;
    }
    m_reportedEmpty = false;
    if (currentWaypointIndex < 0) currentWaypointIndex = 0;
    if (currentWaypointIndex >= static_cast<int>(waypoints.size())) {
        if (!loop) {
            log().info("Path completed!");
            return;
        }
        currentWaypointIndex = 0;
    }
    bl::Object* target = waypoints[static_cast<size_t>(currentWaypointIndex)].get();
    // An unset or destroyed waypoint holds the walker here, as the index does not move past it.
    if (!target) return;
    const float dt = static_cast<float>(clock().deltaTime);
    const glm::vec3 goal = target->position();
    const glm::vec3 now = WalkStep::towards(object().position(), goal, speed * dt);
    object().setPosition(now);
    const glm::quat heading = WalkStep::lookAlong(goal - now, object().rotation());
    // The share of the turn is capped at 1 so a long frame cannot swing past the heading: a
    // rotationSpeed of 5 over 0.3 s gives 1.5, used as 1.
    object().setRotation(
        glm::slerp(object().rotation(), heading, std::min(rotationSpeed * dt, 1.0f)));
    // After the last of three waypoints the index becomes 3, and the next frame wraps it to 0 or
    // ends the path.
    if (glm::distance(now, goal) < waypointThreshold) ++currentWaypointIndex;
}

}  // namespace busline
