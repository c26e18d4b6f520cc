/*
 * Answers what a traffic car asks on each physics step: the route of its lane, the clear road
 * ahead, and whether it is near enough to the bus to be moved. Cars register through join and
 * leave, and the same list decides whether a new car fits. Cars are compared with each other by
 * distance along the lane, while the bus, which follows no lane, is measured in world space from
 * the car's position and heading.
 */
#include "platform/traffic/TrafficManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/physics/RigidBody.h"
#include "platform/traffic/TrafficCar.h"
#include "platform/vehicle/WaypointPath.h"

namespace bl {

namespace {

constexpr float kNothingAhead = std::numeric_limits<float>::max();
// Sideways room beyond both widths before the bus counts as in a car's lane, metres.
constexpr float kLaneMargin = 0.5f;
// Half a bus length, for keeping new cars off the bus.
constexpr float kBusReach = 6;
// How much farther than the sleep distance a car goes before it sleeps, so that one at the
// edge does not wake and sleep by turns.
constexpr float kSleepMargin = 20;

// Searches depth first and takes the first match. An inactive or dying object hides its whole
// subtree.
Object* findTagged(const Object& o, std::string_view tag) {
    if (!o.activeInHierarchy() || o.dying()) return nullptr;
    if (o.compareTag(tag)) return const_cast<Object*>(&o);
    for (const auto& c : o.children()) {
        if (Object* found = findTagged(*c, tag)) return found;
    }
    return nullptr;
}

}  // namespace

const Polyline* TrafficManager::lane(int index) {
    if (index < 0 || size_t(index) >= lanes.size()) return nullptr;
    // A change in the number of lanes drops every cached shape, so pointers returned by earlier
    // calls must not be kept across it.
    if (m_shapes.size() != lanes.size()) {
        m_shapes.assign(lanes.size(), Polyline());
        m_shapesOf.assign(lanes.size(), ObjectHandle());
    }
    const size_t i = size_t(index);
    // The cache is keyed on the handle alone: waypoints edited on the same object are not read
    // again.
    if (!(m_shapesOf[i] == lanes[i])) {
        Object* path = lanes[i].get();
        m_shapes[i] = path ? WaypointPath::routeOf(*path).shape : Polyline();
        m_shapesOf[i] = lanes[i];
    }
    return m_shapes[i].empty() ? nullptr : &m_shapes[i];
}

void TrafficManager::join(TrafficCar& car) { m_cars.push_back(car.handle<TrafficCar>()); }

void TrafficManager::leave(TrafficCar& car) {
    // Dead handles are swept out along with the leaving car.
    std::erase_if(m_cars, [&](const Handle<TrafficCar>& h) { return !h || h.get() == &car; });
}

size_t TrafficManager::carCount() {
    std::erase_if(m_cars, [](const Handle<TrafficCar>& h) { return !h; });
    return m_cars.size();
}

Object* TrafficManager::player() {
    // A known but inactive player gives null without a new search.
    if (Object* p = m_player.get()) return p->activeInHierarchy() ? p : nullptr;
    const double now = clock().gameTime;
    // The negative starting value lets the first search run at once. After a miss at 10.0 s of
    // game time, calls return null until 11.0 s.
    if (m_lookedForPlayer >= 0 && now - m_lookedForPlayer < 1) return nullptr;
    m_lookedForPlayer = now;
    for (Scene* scene : {&engine().activeScene(), &engine().persistentScene()}) {
        for (const auto& root : scene->roots()) {
            if (Object* found = findTagged(*root, "Player")) {
                m_player = found->handle();
                return found;
            }
        }
    }
    return nullptr;
}

const RigidBody* TrafficManager::bodyOf(const Object& bus) {
    const RigidBody* body = m_playerBody.get();
    // The cached body is reused only while it still belongs to this bus, so a replaced bus gets a
    // fresh lookup.
    if (body && !body->dying() && &body->object() == &bus) return body;
    RigidBody* found = bus.get<RigidBody>();
    m_playerBody = found ? found->handle<RigidBody>() : Handle<RigidBody>();
    return found;
}

float TrafficManager::gapToBus(const Object& bus, const TrafficCar& car) {
    glm::vec3 lo = bus.position();
    glm::vec3 hi = lo;
    // Without a body the box shrinks to a point at the bus's position.
    if (const RigidBody* body = bodyOf(bus)) body->worldBounds(lo, hi);
    const glm::vec3 centre = (lo + hi) * 0.5f;
    const glm::vec3 half = (hi - lo) * 0.5f;
    glm::vec3 forward = car.object().forward();
    forward.y = 0;
    if (glm::length(forward) < 1e-4f) return kNothingAhead;
    forward = glm::normalize(forward);
    const glm::vec3 right(forward.z, 0, -forward.x);
    const glm::vec3 rel = centre - car.object().position();
    const float along = glm::dot(rel, forward);
    const float across = glm::dot(rel, right);
    // Projects the box's half extents onto the heading. Half sizes of 1.25 and 6 at 45 degrees
    // reach about 5.13 both along and across.
    const float reachAlong = std::abs(forward.x) * half.x + std::abs(forward.z) * half.z;
    const float reachAcross = std::abs(right.x) * half.x + std::abs(right.z) * half.z;
    if (std::abs(across) - reachAcross > car.width * 0.5f + kLaneMargin) return kNothingAhead;
    if (along + reachAlong < 0) return kNothingAhead;  // behind
    // From the car's nose to the near side of the box: a centre 20 ahead with a reach of 6 leaves
    // 20 - 6 - 2.1 = 11.9. It is negative when they overlap, which clearAhead raises to zero.
    return along - reachAlong - car.length * 0.5f;
}

float TrafficManager::clearAhead(const TrafficCar& car) {
    const Polyline* shape = lane(car.lane);
    float gap = kNothingAhead;
    if (!shape) return gap;
    for (const auto& h : m_cars) {
        const TrafficCar* other = h.get();
        if (!other || other == &car || other->lane != car.lane) continue;
        float ahead = other->distance - car.distance;
        // On a 100 m loop, a car at 95 sees one at 5 as -90, which wraps to 10 ahead.
        if (shape->loop()) ahead = shape->wrap(ahead);
        if (ahead <= 0) continue;
        gap = std::min(gap, ahead - (car.length + other->length) * 0.5f);
    }
    // A sleeping car is far from the bus, and stands where it fell asleep, not where it is.
    if (Object* bus = player(); bus && !car.asleep()) gap = std::min(gap, gapToBus(*bus, car));
    return std::max(gap, 0.0f);
}

bool TrafficManager::keepsAwake(const TrafficCar& car, glm::vec3 spot) {
    const Object* bus = player();
    if (!bus || sleepDistance <= 0) return true;
    // With the default of 400, a sleeping car wakes inside 400 but a waking one sleeps only from
    // 420.
    const float reach = car.asleep() ? sleepDistance : sleepDistance + kSleepMargin;
    const glm::vec3 at = bus->position();
    auto near = [&](glm::vec3 p) {
        const glm::vec2 d(p.x - at.x, p.z - at.z);
        return glm::dot(d, d) < reach * reach;
    };
    // Both places count because waking moves the car from where it stands to its lane place, and
    // the bus may be near either.
    return near(spot) || near(car.object().position());
}

bool TrafficManager::roomAt(int laneIndex, float along) {
    const Polyline* shape = lane(laneIndex);
    // The limit is raised to zero before the cast, as a negative one would become a huge unsigned
    // number.
    if (!shape || carCount() >= size_t(std::max(carLimit, 0))) return false;
    for (const auto& h : m_cars) {
        const TrafficCar* other = h.get();
        if (!other || other->lane != laneIndex) continue;
        float apart = std::abs(other->distance - along);
        // Takes the shorter way round: 5 and 95 on a 100 m loop are 10 apart, too close for a gap
        // of 12.
        if (shape->loop()) apart = std::min(apart, shape->length() - apart);
        if (apart < minGap) return false;
    }
    if (Object* bus = player()) {
        // The bus blocks by flat straight-line distance, whichever lane it is in: 12 + 6 = 18 m by
        // default.
        const glm::vec3 d = bus->position() - shape->at(along);
        if (glm::length(glm::vec2(d.x, d.z)) < minGap + kBusReach) return false;
    }
    return true;
}

}  // namespace bl
