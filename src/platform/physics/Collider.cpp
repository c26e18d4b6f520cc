#include "platform/physics/Collider.h"

#include <btBulletDynamicsCommon.h>

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"

namespace bl {

ShapeParts::ShapeParts() = default;
ShapeParts::~ShapeParts() = default;
ShapeParts::ShapeParts(ShapeParts&&) noexcept = default;
ShapeParts& ShapeParts::operator=(ShapeParts&&) noexcept = default;

Collider::Collider() = default;

Collider::~Collider() {
    // Torn down with its engine, without a disabled call: leave the world all the same.
    if (m_joined) {
        if (PhysicsWorld* world = engine().system<PhysicsWorld>()) world->removeCollider(*this);
    }
}

void Collider::onEnabled() { engine().need<PhysicsWorld>().addCollider(*this); }

void Collider::onDisabled() {
    if (m_joined) engine().need<PhysicsWorld>().removeCollider(*this);
}

void Collider::settingsChanged() {
    // Not in the world yet: joining builds it with its settings as they are then.
    if (m_joined) engine().need<PhysicsWorld>().colliderChanged(*this);
}

}  // namespace bl
