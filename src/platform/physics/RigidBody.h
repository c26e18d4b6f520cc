#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/physics/Collider.h"
#include "platform/physics/WorldPose.h"

class btCollisionShape;
class btRigidBody;

namespace bl {

class PhysicsWorld;

// A body moved by the physics world (dynamic) or by its object's transform (kinematic). Its
// shape is made of the colliders on its object and its children.
class RigidBody : public Component {
public:
    float mass = 1;
    // Linear drag: each step the velocity is scaled by 1 / (1 + drag * step).
    float drag = 0;
    float angularDrag = 0.05f;
    bool isKinematic = false;
    // Where the centre of mass sits in the object's frame, in metres.
    glm::vec3 centerOfMassOffset{0.0f};

    RigidBody();
    ~RigidBody() override;
    // Joins the physics world.
    void onEnabled() override;
    // Leaves the physics world; velocity is forgotten.
    void onDisabled() override;

    glm::vec3 velocity() const;
    void setVelocity(const glm::vec3& velocity);
    // A force in newtons through the centre of mass, for the coming step.
    void addForce(const glm::vec3& force);
    // Keeps the body simulated when it is still (vehicles, whose wheels must see the ground).
    void setAlwaysAwake(bool awake);
    // A kinematic body put to sleep stands out of the world's stepping and trigger tests until
    // it is woken (AI cars far from the bus); a dynamic one is left as it is.
    void setAsleep(bool asleep);
    bool asleep() const { return m_asleep; }

    // The Bullet body once the world has built it (at the next step or update), else null.
    btRigidBody* bullet() const { return m_body.get(); }
    // Counts the Bullet bodies made for this component, so holders of bullet() see a new one.
    uint32_t bodyVersion() const { return m_version; }
    // The world bounds of its shape; false until built.
    bool worldBounds(glm::vec3& min, glm::vec3& max) const;

    // Setters of the scene loader and the console: a negative mass or drag is refused, as the
    // world cannot step it.
    std::string setMass(float kilograms);
    std::string setDrag(float value);
    std::string setAngularDrag(float value);

    static void describe(Table<RigidBody>& t) {
        t.field("mass", &RigidBody::mass, &RigidBody::setMass)
            .field("drag", &RigidBody::drag, &RigidBody::setDrag)
            .field("angularDrag", &RigidBody::angularDrag, &RigidBody::setAngularDrag)
            .field("isKinematic", &RigidBody::isKinematic)
            .field("centerOfMassOffset", &RigidBody::centerOfMassOffset)
            .operation("setVelocity", &RigidBody::setVelocity);
    }

private:
    friend class PhysicsWorld;

    bool settingsChanged() const;
    void rememberSettings();
    float effectiveMass() const;

    std::vector<ShapeParts> m_parts;
    std::unique_ptr<btCollisionShape> m_shape;
    std::unique_ptr<btRigidBody> m_body;
    int m_entry = -1;
    bool m_joined = false;
    bool m_dirty = false;
    bool m_alwaysAwake = false;
    bool m_asleep = false;
    uint32_t m_version = 0;

    float m_builtMass = 0;
    bool m_builtKinematic = false;
    glm::vec3 m_builtCom{0.0f};
    WorldPose m_written;            // where the world last placed the object
    uint32_t m_writtenVersion = 0;  // the object's world version then
    // After a step the world matrix it left, whose pose is worked out only when asked for.
    glm::mat4 m_writtenMatrix{1.0f};
    bool m_writtenPending = false;
    const WorldPose& written();

    // The bounds worldBounds last found, with the build and placement they were found for:
    // every AI car asks for the bus's each step.
    uint32_t m_builds = 0;
    mutable uint32_t m_boundsBuild = 0;
    mutable bool m_boundsKnown = false;
    mutable float m_boundsPlacement[16] = {};
    mutable glm::vec3 m_boundsMin{0.0f};
    mutable glm::vec3 m_boundsMax{0.0f};

    glm::vec3 m_pendingVelocity{0.0f};
    glm::vec3 m_pendingForce{0.0f};
};

}  // namespace bl
