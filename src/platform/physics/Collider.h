#pragma once

#include <glm/glm.hpp>
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/physics/WorldPose.h"

// Bullet's types are only named here; its headers stay inside the physics sources.
class btCollisionObject;
class btCollisionShape;
class btStridingMeshInterface;

namespace bl {

class PhysicsWorld;
class RigidBody;

// A Bullet shape with the mesh data it reads, kept together so the data outlives the shape.
struct ShapeParts {
    ShapeParts();
    ~ShapeParts();
    ShapeParts(ShapeParts&&) noexcept;
    ShapeParts& operator=(ShapeParts&&) noexcept;

    std::unique_ptr<btStridingMeshInterface> mesh;
    std::unique_ptr<btCollisionShape> shape;
    std::shared_ptr<const void> data;  // other data the shape reads (a terrain's heights)
};

// Base of the collider components: a shape that is part of a body, a static piece of the world
// or a trigger.
class Collider : public Component {
public:
    Collider();
    ~Collider() override;
    // Joins the physics world.
    void onEnabled() override;
    // Leaves the physics world, silently ending its overlaps.
    void onDisabled() override;

    virtual bool trigger() const { return false; }

protected:
    // The shape scaled by the object's world scale, in the frame of offset(); an empty shape
    // when there is nothing to collide with.
    virtual ShapeParts makeShape(const glm::vec3& scale) const = 0;
    // Where the shape sits in the object's frame, before scaling.
    virtual glm::vec3 offset() const { return glm::vec3(0.0f); }
    // Whether the shape may be part of a moving body; meshes stay static.
    virtual bool joinsBodies() const { return true; }
    // Called by the setters: the world builds the collider again at its next step or query,
    // and looks at no collider whose settings stayed as they were.
    void settingsChanged();

private:
    friend class PhysicsWorld;

    Handle<RigidBody> m_body;  // the body it is part of; empty when it stands alone
    ShapeParts m_parts;        // standalone only
    std::unique_ptr<btCollisionObject> m_standalone;
    WorldPose m_placedAt;
    uint32_t m_placedVersion = 0;  // its object's world version when last placed or checked
    int m_entry = -1;
    bool m_joined = false;
    bool m_dirty = false;
};

}  // namespace bl
