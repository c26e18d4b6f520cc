#include "platform/vehicle/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/vehicle/VehicleController.h"

namespace bl {

namespace {

constexpr float kPlanAhead = 80;       // metres of path looked at for corners and limits
constexpr float kCornerLead = 3;       // the bus turns in this far before a corner
constexpr float kCornerAccel = 1.8f;   // sideways, m/s², that passengers put up with
constexpr float kComfortDecel = 1.2f;  // m/s² before corners and limits
constexpr float kStopDecel = 1.3f;     // m/s² towards a stop
constexpr float kCreep = 1.2f;         // m/s for the last metres to a stop
constexpr float kArrive = 0.6f;        // metres from a stop where the brakes go on fully
constexpr float kStill = 0.2f;         // m/s
constexpr float kLost = 10;            // metres off the tracked point that mean the bus was moved
constexpr float kReverseSpeed = 1.6f;  // m/s, backwards

Object* findNamed(const Object& o, const std::string& name) {
    if (o.name() == name && !o.dying()) return const_cast<Object*>(&o);
    for (const auto& c : o.children()) {
        if (Object* found = findNamed(*c, name)) return found;
    }
    return nullptr;
}

Object* findNamed(const Scene& scene, const std::string& name) {
    for (const auto& r : scene.roots()) {
        if (Object* found = findNamed(*r, name)) return found;
    }
    return nullptr;
}

}  // namespace

void Autopilot::Restart() {
    m_routeOf = nullptr;
    startOver();
}

void Autopilot::startOver() {
    m_tracking = false;
    m_turnedAt = -std::numeric_limits<float>::max();
    m_state = State::Driving;
    m_stalled = 0;
}

void Autopilot::onDisabled() { letGo(); }

void Autopilot::letGo() {
    if (!m_driving) return;
    m_driving = false;
    if (VehicleController* car = object().get<VehicleController>()) car->releaseAutopilot();
}

bool Autopilot::findRoute() {
    const double now = clock().gameTime;
    if (!path && !pathName.empty() && (m_lookedFor < 0 || now - m_lookedFor >= 1)) {
        m_lookedFor = now;
        Object* found = findNamed(engine().activeScene(), pathName);
        if (!found) found = findNamed(engine().persistentScene(), pathName);
        if (found) path = found->handle();
    }
    if (!path) return false;
    if (!(m_routeOf == path)) {
        m_route = WaypointPath::routeOf(*path);
        m_routeOf = path;
        startOver();
        if (m_route.shape.empty()) {
            log().warning("Autopilot on " + object().path() + ": path " + path->path() +
                          " has fewer than two waypoints");
        }
    }
    return !m_route.shape.empty();
}

Autopilot::Target Autopilot::nextTarget() const {
    const Polyline& shape = m_route.shape;
    Target found{std::numeric_limits<float>::max(), 0, false, false};
    const float horizon = shape.loop() ? shape.length() : shape.length() + 1;
    shape.eachPoint(m_served, m_served + horizon, [&](size_t i, float s) {
        if ((m_route.waypoints[i].stopSeconds > 0 || changesDirection(i)) && s < found.along) {
            found = {s, m_route.waypoints[i].stopSeconds, false, changesDirection(i)};
        }
    });
    if (!shape.loop() && found.along > shape.length()) found = {shape.length(), 0, true, false};
    return found;
}

float Autopilot::plannedSpeed(float toTarget) const {
    const Polyline& shape = m_route.shape;
    float want = cruiseSpeedKmh / 3.6f;
    const float limitHere = m_route.waypoints[shape.legAt(m_along)].speedLimitKmh;
    if (limitHere > 0) want = std::min(want, limitHere / 3.6f);
    // Slow in time for each corner and limit ahead.
    shape.eachPoint(m_along, m_along + kPlanAhead, [&](size_t i, float s) {
        float there = std::numeric_limits<float>::max();
        const float turn = shape.turnAt(i);
        if (turn > 0.05f) {
            const float radius = std::clamp(shape.shorterLegAt(i), 4.0f, 16.0f) / turn;
            there = std::max(2.0f, std::sqrt(kCornerAccel * radius));
        }
        if (m_route.waypoints[i].speedLimitKmh > 0) {
            there = std::min(there, m_route.waypoints[i].speedLimitKmh / 3.6f);
        }
        const float before = std::max(0.0f, s - m_along - kCornerLead);
        want = std::min(want, std::sqrt(there * there + 2 * kComfortDecel * before));
    });
    const float stopping = std::sqrt(2 * kStopDecel * std::max(0.0f, toTarget - kArrive));
    return std::min(want, std::max(kCreep, stopping));
}

bool Autopilot::changesDirection(size_t i) const {
    const auto& w = m_route.waypoints;
    if (i == 0 || i >= w.size()) return false;
    return w[i].reverse != w[i - 1].reverse;
}

float Autopilot::trackedUpTo(float ahead) const {
    float until = ahead;
    m_route.shape.eachPoint(m_along, ahead, [&](size_t i, float s) {
        if (changesDirection(i)) until = std::min(until, s);
    });
    return until;
}

bool Autopilot::reversing() const {
    return m_route.waypoints[m_route.shape.legAt(m_along)].reverse;
}

float Autopilot::steering(const VehicleController& car, float v) const {
    glm::vec3 forward = object().forward();
    forward.y = 0;
    if (glm::length(forward) < 1e-4f) return 0;
    forward = glm::normalize(forward);
    const glm::vec3 right(forward.z, 0, -forward.x);  // the object's +x, on the ground
    // Backwards the rear axle still leads the arc; the aim lies behind the bus, and steering
    // right swings the rear to the right.
    const glm::vec3 heading = reversing() ? -forward : forward;
    const float lookAhead = std::clamp(6 + 0.5f * std::abs(v), 7.0f, 16.0f);
    const glm::vec3 rear = object().position() + forward * car.rearAxleZ();
    glm::vec3 to = m_route.shape.at(m_along + lookAhead) - rear;
    to.y = 0;
    const float reach = glm::length(to);
    const float limit = car.steerLimit();
    if (reach < 0.1f || limit <= 0) return 0;
    // Pure pursuit: the arc from the rear axle through the aim point.
    const float alpha = std::atan2(glm::dot(to, right), glm::dot(to, heading));
    const float wheelBase = car.wheelBase() > 0 ? car.wheelBase() : 6.0f;
    const float angle = std::atan(2 * wheelBase * std::sin(alpha) / reach);
    return std::clamp(angle / limit, -1.0f, 1.0f);
}

void Autopilot::onPhysicsStep() {
    VehicleController* car = object().get<VehicleController>();
    if (!active || !car || !car->activeAndEnabled() || !findRoute()) {
        letGo();
        return;
    }
    const float step = float(clock().fixedStep);
    const Polyline& shape = m_route.shape;
    const glm::vec3 at = object().position();
    const float forwardV = car->forwardSpeed();
    if (!m_tracking) {
        m_along = shape.project(at, 0, shape.length());
        m_served = m_along;  // stops behind the bus are not its business
        m_progressMark = m_along;
        m_tracking = true;
    } else {
        // Where a path doubles back at a change of direction the legs on either side of it lie
        // on one another: the bus is tracked on its own side of the change.
        m_along = shape.project(at, std::max(m_along - 2, m_turnedAt), trackedUpTo(m_along + 25));
        // Moved far from where it was (put back at the start, say): find it anew.
        const glm::vec3 gap = shape.at(m_along) - at;
        if (glm::length(glm::vec2(gap.x, gap.z)) > kLost)
            m_along = shape.project(at, 0, shape.length());
    }

    // Speeds along the direction of the leg being driven.
    const bool backwards = reversing();
    const float v = backwards ? -forwardV : forwardV;
    float throttle = 0;
    float brake = 0;
    switch (m_state) {
        case State::Finished: brake = 1; break;
        case State::Waiting:
            brake = 1;
            m_waitLeft -= step;
            if (m_waitLeft <= 0 && car->engineRunning) {
                m_state = State::Driving;
                m_progressMark = m_along;
                m_stalled = 0;
            }
            break;
        case State::Driving: {
            if (!car->engineRunning) {
                brake = 1;  // hold until the engine runs again
                break;
            }
            const Target target = nextTarget();
            const float toTarget = target.along - m_along;
            if (toTarget < kArrive || (toTarget < kStopRadius && std::abs(v) < 2 * kStill)) {
                brake = 1;
                if (std::abs(v) < kStill) {
                    if (target.turn) m_turnedAt = target.along;
                    m_served = target.along;
                    m_waitLeft = target.seconds;
                    m_state = target.end ? State::Finished : State::Waiting;
                }
                break;
            }
            float planned = plannedSpeed(toTarget);
            if (backwards) planned = std::min(planned, kReverseSpeed);
            const float error = planned - v;
            if (error > 0) {
                throttle = std::clamp(0.1f + 0.5f * error, 0.0f, 1.0f);
            } else if (error < -0.4f) {
                brake = std::clamp(-0.3f * error, 0.0f, 1.0f);
            }
            if (m_along > m_progressMark + 1) {
                m_progressMark = m_along;
                m_stalled = 0;
            } else {
                m_stalled += step;
            }
            break;
        }
    }
    if (backwards) throttle = -throttle;
    car->setInput(throttle, brake, steering(*car, v), 0, InputSource::Autopilot);
    m_driving = true;
}

}  // namespace bl
