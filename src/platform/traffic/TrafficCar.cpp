#include "platform/traffic/TrafficCar.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Clock.h"
#include "platform/core/Object.h"
#include "platform/physics/RigidBody.h"
#include "platform/vehicle/Polyline.h"

namespace bl {

namespace {
constexpr float kAccel = 2.5f;     // m/s²
constexpr float kBrake = 8.0f;     // m/s²; a kinematic car can stop this hard without skidding
constexpr float kHeadingSpan = 2;  // metres either side of the car that set its heading
constexpr float kStandoff = 0.3f;  // metres beyond the safe distance not worth closing
}  // namespace

void TrafficCar::onEnabled() {
    if (TrafficManager* m = manager.get()) m->join(*this);
}

void TrafficCar::onDisabled() {
    if (TrafficManager* m = manager.get()) m->leave(*this);
}

void TrafficCar::place(const Polyline& shape) { place(shape, shape.at(distance)); }

void TrafficCar::place(const Polyline& shape, const glm::vec3& at) {
    glm::vec3 heading = shape.at(distance + kHeadingSpan) - shape.at(distance - kHeadingSpan);
    heading.y = 0;
    object().setPosition(at);
    if (glm::length(heading) > 1e-4f) {
        object().setRotation(glm::angleAxis(std::atan2(heading.x, heading.z), glm::vec3(0, 1, 0)));
    }
}

void TrafficCar::onPhysicsStep() {
    TrafficManager* traffic = manager.get();
    if (!traffic || !traffic->activeAndEnabled()) return;
    const Polyline* shape = traffic->lane(lane);
    if (!shape) return;
    const float step = float(clock().fixedStep);
    const float safe = std::max(traffic->safeDistance, 0.1f);
    const float gap = traffic->clearAhead(*this);
    // Full speed with twice the safe distance clear, standing still near the safe distance
    // rather than creeping up to it for ever.
    const float spare = gap - safe;
    const float wanted =
        spare < kStandoff ? 0.0f : traffic->speedKmh / 3.6f * std::clamp(spare / safe, 0.0f, 1.0f);
    speed += std::clamp(wanted - speed, -kBrake * step, kAccel * step);
    distance += speed * step;
    if (!shape->loop() && distance >= shape->length()) {
        object().destroy();
        return;
    }
    distance = shape->wrap(distance);
    const glm::vec3 spot = shape->at(distance);
    const bool awake = traffic->keepsAwake(*this, spot);
    if (awake == m_asleep) setAsleep(!awake);
    if (awake) place(*shape, spot);
}

void TrafficCar::setAsleep(bool asleep) {
    m_asleep = asleep;
    if (RigidBody* body = object().get<RigidBody>()) body->setAsleep(asleep);
}

}  // namespace bl
