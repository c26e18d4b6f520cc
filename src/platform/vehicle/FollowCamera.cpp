#include "platform/vehicle/FollowCamera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/vehicle/VehicleController.h"

namespace bl {

namespace {

// The ray to the camera starts this high above the target's origin, over a bus's roof line.
constexpr float kPivotHeight = 2.5f;
// Closer than this the camera would sit in the target itself.
constexpr float kNearest = 1.0f;
// Hits of the target slower than this shake less; at and above it, fully.
constexpr float kHardHit = 8;   // m/s
constexpr float kCabPitch = 4;  // degrees down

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

void FollowCamera::NextView() {
    view = (std::clamp(view, 0, kViews - 1) + 1) % kViews;
    m_placed = false;
}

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

glm::vec3 FollowCamera::cabSeat(const Object& t) const {
    // At the windscreen, two thirds up the box: the driver's eyes, just clear of the body.
    if (const auto* box = t.get<BoxCollider>()) {
        return {box->center().x, box->center().y + box->size().y / 6,
                box->center().z + box->size().z / 2 + 0.2f};
    }
    return {0, 2.4f, 6.2f};
}

glm::vec3 FollowCamera::clear(const Object& t, glm::vec3 pivot, glm::vec3 wanted) const {
    PhysicsWorld* world = engine().system<PhysicsWorld>();
    const glm::vec3 way = wanted - pivot;
    const float length = glm::length(way);
    if (!world || length < kNearest) return wanted;
    const glm::vec3 along = way / length;
    const auto hit = world->raycast(pivot, along, length + clearance, &t);
    if (!hit) return wanted;
    return pivot + along * std::max(kNearest, std::min(length, hit->distance - clearance));
}

glm::vec3 FollowCamera::shake(const Object& t, glm::vec3 right, glm::vec3 up) {
    const auto* vehicle = t.get<VehicleController>();
    if (!vehicle || vehicle->lastHitAt() < 0 || shakeSeconds <= 0) return glm::vec3(0.0f);
    const auto age = static_cast<float>(clock().gameTime - vehicle->lastHitAt());
    if (age < 0 || age >= shakeSeconds) return glm::vec3(0.0f);
    const float strength = shakeMetres *
                           std::clamp(vehicle->lastHitSpeed() / kHardHit, 0.25f, 1.0f) *
                           (1 - age / shakeSeconds);
    return right * (strength * std::sin(age * 71)) +
           up * (strength * 0.6f * std::sin(age * 53 + 1));
}

void FollowCamera::onLateFrame() {
    Object* t = followed();
    if (!t) return;
    if (view != m_placedView) m_placed = false;
    view = std::clamp(view, 0, kViews - 1);
    glm::vec3 heading = t->forward();
    heading.y = 0;
    // Looking straight up or down the target has no heading; keep the last one.
    heading = glm::length(heading) > 1e-4f ? glm::normalize(heading) : m_heading;

    // The cab turns with the bus; the outside views ease round after it.
    const bool cab = view == 2;
    const float ease = !m_placed || smoothing <= 0 || cab
                           ? 1.0f
                           : 1.0f - std::exp(-smoothing * float(clock().deltaTime));
    const glm::vec3 mixed = glm::mix(m_heading, heading, ease);
    m_heading = glm::length(mixed) > 1e-4f ? glm::normalize(mixed) : heading;

    const bool top = view == 3;
    const float up = view == 1 ? highHeight : top ? topHeight : height;
    const float back = view == 1 ? highDistance : top ? 0.0f : distance;
    const float tilt = cab ? kCabPitch : view == 1 ? highPitch : top ? 90.0f : pitch;
    glm::vec3 at;
    if (cab) {
        at = glm::vec3(t->worldMatrix() * glm::vec4(cabSeat(*t), 1.0f));
    } else {
        const glm::vec3 wanted = t->position() - m_heading * back + glm::vec3(0, up, 0);
        at = m_placed ? glm::mix(object().position(), wanted, ease) : wanted;
        // Pulled in at once where a wall stands in the way; eased out again as it clears.
        at = clear(*t, t->position() + glm::vec3(0, kPivotHeight, 0), at);
    }
    const float yaw = std::atan2(m_heading.x, m_heading.z);
    const glm::quat turn = glm::angleAxis(yaw, glm::vec3(0, 1, 0));
    at += shake(*t, turn * glm::vec3(1, 0, 0), glm::vec3(0, 1, 0));
    object().setPosition(at);
    object().setRotation(turn * glm::angleAxis(glm::radians(tilt), glm::vec3(1, 0, 0)));
    m_placed = true;
    m_placedView = view;
}

}  // namespace bl
