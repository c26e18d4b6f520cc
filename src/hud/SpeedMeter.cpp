/*
 * Takes the body at the current player's index, converts its velocity to km/h each frame and
 * drives the label and the needle from that one number.
 */
#include "hud/SpeedMeter.h"

#include <algorithm>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "platform/physics/RigidBody.h"
#include "platform/ui/Text.h"
#include "state/CommonInfo.h"

namespace busline {

void SpeedMeter::describe(bl::Table<SpeedMeter>& t) {
    t.field("targets", &SpeedMeter::targets)
        .field("maxSpeed", &SpeedMeter::maxSpeed)
        .field("minSpeedArrowAngle", &SpeedMeter::minSpeedArrowAngle)
        .field("maxSpeedArrowAngle", &SpeedMeter::maxSpeedArrowAngle)
        .field("speedLabel", &SpeedMeter::speedLabel)
        .field("arrow", &SpeedMeter::arrow);
}

void SpeedMeter::onFrame() {
    const int i = CommonInfo::currentPlayer;
    // An index outside the list, or an empty handle below, leaves the last reading on show.
    if (i < 0 || i >= static_cast<int>(targets.size())) return;
    const bl::RigidBody* body = targets[static_cast<size_t>(i)].get();
    if (!body) return;
    // From metres per second; 20 m/s reads 72. The vector's length is never negative, so reversing
    // also counts up.
    const float v = glm::length(body->velocity()) * 3.6f;
    if (bl::Text* label = speedLabel.get()) {
        label->text = "Player " + std::to_string(i + 1) + ": " +
                      std::to_string(static_cast<long long>(v)) + " km/h";
    }
    if (bl::Object* needle = arrow.get()) {
        // Without a top speed the needle rests at its start.
        const float t = maxSpeed > 0 ? std::clamp(v / maxSpeed, 0.0f, 1.0f) : 0;
        // With angles 0 and -180 and a maxSpeed of 120, 60 km/h gives t = 0.5 and -90 degrees.
        const float angle = minSpeedArrowAngle + t * (maxSpeedArrowAngle - minSpeedArrowAngle);
        needle->setLocalRotation(glm::angleAxis(glm::radians(angle), glm::vec3(0, 0, 1)));
    }
}

}  // namespace busline
