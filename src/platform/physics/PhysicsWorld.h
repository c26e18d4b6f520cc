#pragma once

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/Handle.h"
#include "platform/core/MoveLog.h"
#include "platform/core/Object.h"
#include "platform/physics/StaticRayGrid.h"

// Bullet's types are only named here; its headers stay inside the physics and vehicle sources.
class btBroadphaseInterface;
class btCollisionDispatcher;
class btCollisionObject;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btRigidBody;
class btSequentialImpulseConstraintSolver;
class btVector3;

namespace bl {

class Engine;
class RigidBody;
class Collider;
class GridBroadphase;

struct RaycastHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0;
    // The object carrying the body that was hit, or the collider's own object when it is static.
    ObjectHandle object;
    // The Bullet body hit; static colliders are bodies of no mass.
    btRigidBody* body = nullptr;
};

// The Bullet world of the running game: gravity 9.81 down the y axis, one fixed step at a time.
//
// Bodies and colliders join when their component is enabled in an active object and leave
// when it is disabled, deactivated or destroyed; what joined or changed is built lazily, at the
// next step or query. Colliders under a RigidBody (on its object or its children, unless a
// nearer RigidBody claims them) form one compound body; the others are static. Triggers stand
// alone, seen only by moving bodies.
//
// Trigger and contact news: after each step the pairs touching with a contact point of
// negative distance are compared with the previous step's. A pair keeps touching until its
// closest point is more than kKeepTouching apart, or it has had no contact point for more than
// kMissedSteps steps, so a body resting on a boundary or pressing on a wall does not flicker. Both
// objects hear of it: the trigger's own object, and for a body the object carrying the RigidBody. A
// collider or body that leaves the world mid-overlap sends nothing more, not even a "left" (for a
// body's part: the overlaps the rest of the body no longer has); joining again while overlapping is
// a new "entered".
class PhysicsWorld : public EngineSystem {
public:
    static constexpr float kKeepTouching = 0.02f;
    static constexpr int kMissedSteps = 2;

    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void physicsStep(double step) override;

    // Builds what joined or changed since the last step, so that its Bullet objects exist now.
    void update();

    // The nearest solid collider along a ray (triggers are not hit), skipping the colliders
    // reported as `ignore`.
    std::optional<RaycastHit> raycast(const glm::vec3& from, const glm::vec3& direction,
                                      float maxDistance, const Object* ignore = nullptr);
    // The same between two points, skipping one Bullet object (a vehicle's own chassis).
    std::optional<RaycastHit> castSolidRay(const btVector3& from, const btVector3& to,
                                           const btCollisionObject* ignore);

    btDiscreteDynamicsWorld& dynamics();
    // The object a Bullet object reports as, or null.
    Object* reporterOf(const btCollisionObject& object) const;

private:
    friend class RigidBody;
    friend class Collider;

    struct Entry {
        ObjectHandle reporter;
        bool trigger = false;
    };
    enum class News { Entered, Left, Contact };
    struct Event {
        News news;
        int a;
        int b;
    };

    void addBody(RigidBody& body);
    void removeBody(RigidBody& body);
    void addCollider(Collider& collider);
    void removeCollider(Collider& collider);
    void colliderChanged(Collider& collider);

    int newEntry(Object& reporter, bool trigger);
    void dropEntry(int id);

    RigidBody* bodyFor(Object& object) const;
    void assign(Collider& collider);
    void buildBody(RigidBody& body);
    void buildStandalone(Collider& collider);
    void dropStandalone(Collider& collider);
    void dropBulletBody(RigidBody& body);

    void followObjects();
    void listPlaced();
    void applyDrag(double step);
    void writeBack();
    void reportPairs();
    void deliver(const Event& event);
    std::optional<RaycastHit> trace(const btVector3& from, const btVector3& to,
                                    const std::function<bool(const btCollisionObject*)>& skip);
    struct RayStack;
    void rebuildRayGrid();
    void listRestingBodies();

    std::unique_ptr<btDefaultCollisionConfiguration> m_config;
    std::unique_ptr<btCollisionDispatcher> m_dispatcher;
    std::unique_ptr<btBroadphaseInterface> m_broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> m_solver;
    std::unique_ptr<btDiscreteDynamicsWorld> m_world;
    GridBroadphase* m_dbvt;  // m_broadphase, for its two trees

    // Rays meet Bullet's moving tree as Bullet walks it, and the fixed one through this grid
    // of the static pieces, which is made again when one joins, leaves or moves.
    StaticRayGrid m_rayGrid;
    bool m_rayGridDirty = true;
    std::unique_ptr<RayStack> m_rayStack;

    std::vector<Handle<RigidBody>> m_bodies;
    // The bodies resting in the broadphase's fixed tree, in the order of m_bodies, for rays;
    // made again when a body joins, leaves or is built, or a leaf comes to rest or wakes.
    std::vector<const btCollisionObject*> m_restingBodies;
    uint32_t m_bodyChanges = 0;
    uint32_t m_restingFor = 0;  // the broadphase's count of rests and wakes they were found at
    uint32_t m_restingBodyChanges = 0;
    bool m_restingKnown = false;
    std::vector<Handle<Collider>> m_colliders;
    // The standalone colliders in the order of m_colliders, with their objects beside them.
    // Their objects are watched by m_moveLog, and each step looks only at those of the moved
    // objects, still in this order.
    struct Placed {
        ObjectHandle object;
        Handle<Collider> collider;
        uint32_t version;  // the object's world version when last placed or checked
    };
    std::vector<Placed> m_placed;
    // (object's slot, index in m_placed), sorted: where a moved object's colliders are listed.
    std::vector<std::pair<uint32_t, uint32_t>> m_placedBySlot;
    MoveLog m_moveLog;
    std::vector<ObjectHandle> m_moved;  // each step's workspace: the objects taken from the log
    std::vector<uint32_t> m_due;        // and the indices in m_placed of their colliders
    bool m_placedDirty = true;          // a collider came to stand alone or stopped
    bool m_layoutDirty = false;
    bool m_pending = false;  // something joined, left or changed since the last build

    std::unordered_map<int, Entry> m_entries;
    int m_nextEntry = 0;
    struct Touch {
        uint64_t key;
        int missed;   // steps in a row its manifold had no points
        bool silent;  // its body lost a part: ends without a "left" unless seen again
    };
    std::vector<Touch> m_touching;  // sorted by key
    // Each step's workspace, kept so that a step allocates nothing.
    struct Seen {
        uint64_t key;
        float closest;
    };
    std::vector<Seen> m_seen;
    std::vector<Touch> m_nextTouching;
};

}  // namespace bl
