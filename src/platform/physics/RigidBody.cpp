/*
 * Holds a body's settings and passes calls on to its Bullet body, which exists only once the
 * physics world has built it. Until then velocity and force collect in pending fields, and
 * afterwards they go straight to Bullet. Enabling joins the world and disabling leaves it. The
 * effective mass, kinematic flag and centre of mass are remembered, so that a later difference
 * from the built body can be detected.
 */
#include "platform/physics/RigidBody.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <iterator>

#include "platform/core/Engine.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsWorld.h"

namespace bl {

RigidBody::RigidBody() = default;

// An empty string means accepted; a refusal returns the reason and leaves the old mass in place.
std::string RigidBody::setMass(float kilograms) {
    if (kilograms < 0) return "a body cannot have a negative mass";
    mass = kilograms;
    return {};
}

std::string RigidBody::setDrag(float value) {
    // Each step divides the velocity by 1 + drag * step: below 0 it grows without bound.
    if (value < 0) return "drag cannot be negative";
    drag = value;
    return {};
}

std::string RigidBody::setAngularDrag(float value) {
    if (value < 0) return "angular drag cannot be negative";
    angularDrag = value;
    return {};
}

// The world is looked up with a null test, so a body destroyed after it has gone skips the
// removal.
RigidBody::~RigidBody() {
    if (m_joined) {
        if (PhysicsWorld* world = engine().system<PhysicsWorld>()) world->removeBody(*this);
    }
}

void RigidBody::onEnabled() { engine().need<PhysicsWorld>().addBody(*this); }

void RigidBody::onDisabled() {
    if (m_joined) engine().need<PhysicsWorld>().removeBody(*this);
}

glm::vec3 RigidBody::velocity() const {
    return m_body ? toGlm(m_body->getLinearVelocity()) : m_pendingVelocity;
}

void RigidBody::setVelocity(const glm::vec3& v) {
    if (!m_body) {
        m_pendingVelocity = v;
        return;
    }
    m_body->setLinearVelocity(toBullet(v));
    // A sleeping body is not integrated, so without waking it the new velocity would have no
    // effect.
    m_body->activate(true);
}

void RigidBody::addForce(const glm::vec3& force) {
    if (!m_body) {
        m_pendingForce += force;
        return;
    }
    m_body->applyCentralForce(toBullet(force));
    m_body->activate(true);
}

void RigidBody::setAlwaysAwake(bool awake) {
    m_alwaysAwake = awake;
    if (m_body && !isKinematic) {
        // Forced because Bullet's plain setter cannot leave DISABLE_DEACTIVATION.
        m_body->forceActivationState(awake ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    }
}

void RigidBody::setAsleep(bool asleep) {
    m_asleep = asleep;
    if (m_body && isKinematic) {
        m_body->forceActivationState(asleep ? ISLAND_SLEEPING : DISABLE_DEACTIVATION);
    }
}

bool RigidBody::worldBounds(glm::vec3& min, glm::vec3& max) const {
    if (!m_body) return false;
    // The same shape placed the same way has the same bounds.
    float placement[16];
    m_body->getWorldTransform().getOpenGLMatrix(placement);
    // Bit for bit: a zero's sign can carry through to the bounds.
    const bool same = std::equal(
        std::begin(placement), std::end(placement), std::begin(m_boundsPlacement),
        [](float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); });
    // The build count is compared too, since a rebuilt shape can have other bounds at the same
    // placement.
    if (!m_boundsKnown || m_boundsBuild != m_builds || !same) {
        btVector3 lo, hi;
        m_body->getAabb(lo, hi);
        m_boundsMin = toGlm(lo);
        m_boundsMax = toGlm(hi);
        m_boundsBuild = m_builds;
        m_boundsKnown = true;
        std::copy(std::begin(placement), std::end(placement), std::begin(m_boundsPlacement));
    }
    min = m_boundsMin;
    max = m_boundsMax;
    return true;
}

const WorldPose& RigidBody::written() {
    if (m_writtenPending) {
        m_written = WorldPose::of(m_writtenMatrix);
        m_writtenPending = false;
    }
    return m_written;
}

// Bullet takes zero mass as immovable, so a dynamic body set to 0 gets 0.001, while a kinematic
// one of 1200 gets 0.
float RigidBody::effectiveMass() const { return isKinematic ? 0.0f : std::max(mass, 0.001f); }

// Compares effective masses, so editing the mass of a kinematic body is no change.
bool RigidBody::settingsChanged() const {
    return effectiveMass() != m_builtMass || isKinematic != m_builtKinematic ||
           centerOfMassOffset != m_builtCom;
}

void RigidBody::rememberSettings() {
    m_builtMass = effectiveMass();
    m_builtKinematic = isKinematic;
    m_builtCom = centerOfMassOffset;
}

}  // namespace bl
