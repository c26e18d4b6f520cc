/*
 * Keeps Bullet's world in step with the scene's bodies and colliders, reports touching pairs and
 * answers rays. Joining, leaving and changing mostly set flags; update then assigns colliders to
 * bodies and rebuilds what is dirty. Each physicsStep runs update, copies moved objects into
 * Bullet, steps, writes active bodies back and sends events. Entries link a Bullet object's user
 * index to the scene object that hears its news. Rays combine the broadphase's moving tree with a
 * grid of static pieces and a list of resting bodies, both refreshed when flags or counters say
 * they are stale.
 */
#include "platform/physics/PhysicsWorld.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <functional>

#include "platform/core/Engine.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/CollisionGroups.h"
#include "platform/physics/GridBroadphase.h"
#include "platform/physics/MeshRayGrid.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WorldPose.h"

namespace bl {

namespace {

// The smaller id goes in the high half, so (7, 3) and (3, 7) both give 3 << 32 | 7 and a pair has
// one key whichever way round Bullet names it.
uint64_t pairKey(int a, int b) {
    if (a > b) std::swap(a, b);
    return (uint64_t(uint32_t(a)) << 32) | uint32_t(b);
}
int firstOf(uint64_t key) { return int(uint32_t(key >> 32)); }
int secondOf(uint64_t key) { return int(uint32_t(key)); }

// Drops handles whose object is gone, which lets update dereference the remaining ones without a
// check.
template <class T>
void prune(std::vector<Handle<T>>& list) {
    std::erase_if(list, [](const Handle<T>& h) { return !h; });
}

// The ray callback of every query: solids only, skipping what the caller asks to skip.
struct SolidRay : btCollisionWorld::ClosestRayResultCallback {
    // Only a reference to skip is kept, so the function has to outlive the ray; it must also hold
    // a callable, as it is called without a check.
    SolidRay(const btVector3& from, const btVector3& to,
             const std::function<bool(const btCollisionObject*)>& skip)
        : ClosestRayResultCallback(from, to), excluded(skip) {
        m_collisionFilterGroup = collision::kQuery;
        m_collisionFilterMask = collision::kSolid;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        // Bullet's group and mask test runs first, so the caller's function sees only pieces that
        // pass the filter.
        if (!ClosestRayResultCallback::needsCollision(proxy)) return false;
        return !excluded(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    const std::function<bool(const btCollisionObject*)>& excluded;
};

// One ray through the world as Bullet's own world ray test sets it up and tests each piece its
// bounds let through: the same pieces, each tested the same way, give the same nearest hit.
struct RayProbe {
    // For a ray from (0, 10, 0) to the origin, dir is (0, -1, 0), signs are 0, 1, 0 and lambdaMax
    // is 10. The zero axes get BT_LARGE_FLOAT as their inverse in place of a division by zero.
    RayProbe(const btVector3& start, const btVector3& end) : from(start) {
        fromTrans.setIdentity();
        fromTrans.setOrigin(start);
        toTrans.setIdentity();
        toTrans.setOrigin(end);
        btVector3 dir = end - start;
        dir.normalize();
        for (int i = 0; i < 3; ++i) {
            inverse[i] =
                dir[i] == btScalar(0.0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / dir[i];
            signs[i] = inverse[i] < 0.0;
        }
        lambdaMax = dir.dot(end - start);
    }
    bool crosses(const btVector3& lo, const btVector3& hi) const {
        const btVector3 bounds[2] = {lo, hi};
        btScalar tmin = 1.f;
        return btRayAabb2(from, inverse, signs, bounds, tmin, 0.f, lambdaMax);
    }
    void test(const btBroadphaseProxy* proxy, btCollisionWorld::RayResultCallback& result) const {
        // A hit at the ray's start cannot be bettered.
        if (result.m_closestHitFraction == btScalar(0.f)) return;
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!result.needsCollision(object->getBroadphaseHandle())) return;
        const btCollisionShape* shape = object->getCollisionShape();
        // The user pointer of a triangle mesh shape is taken to be a MeshRayGrid, as MeshCollider
        // sets it. Storing anything else there would break this cast; a mesh without one goes to
        // Bullet's own test below.
        if (shape->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE && shape->getUserPointer()) {
            static_cast<MeshRayGrid*>(shape->getUserPointer())
                ->rayTest(fromTrans, toTrans, *object, result);
            return;
        }
        btCollisionWorld::rayTestSingle(fromTrans, toTrans, object, object->getCollisionShape(),
                                        object->getWorldTransform(), result);
    }

    btVector3 from;
    btTransform fromTrans;
    btTransform toTrans;
    btVector3 inverse;
    unsigned int signs[3];
    btScalar lambdaMax;
};

// Adapts RayProbe to Bullet's tree walk, which calls Process for each leaf the ray's bounds reach;
// a leaf's data is its broadphase proxy.
struct TreeLeaves : btDbvt::ICollide {
    TreeLeaves(const RayProbe& ray, btCollisionWorld::RayResultCallback& into)
        : probe(ray), result(into) {}
    void Process(const btDbvtNode* leaf) override {
        probe.test(static_cast<const btBroadphaseProxy*>(leaf->data), result);
    }
    const RayProbe& probe;
    btCollisionWorld::RayResultCallback& result;
};

// Bullet's default pools hold 4096 contacts and pairings (several megabytes) up front; a
// level touches a few dozen at once, and past a pool's end Bullet allocates as it goes.
btDefaultCollisionConstructionInfo poolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}

}  // namespace

// The tree walk's node stack, kept between rays so that its storage is reused rather than
// allocated for each one.
struct PhysicsWorld::RayStack {
    btAlignedObjectArray<const btDbvtNode*> nodes;
};

// Members are built in the order their class declares them, and several take raw pointers to
// earlier ones: the configuration has to be declared before the dispatcher, and the broadphase
// before the world and m_dbvt. m_dbvt is a second, non-owning view of m_broadphase.
PhysicsWorld::PhysicsWorld(Engine&)
    : m_config(std::make_unique<btDefaultCollisionConfiguration>(poolSizes())),
      m_dispatcher(std::make_unique<btCollisionDispatcher>(m_config.get())),
      m_broadphase(std::make_unique<GridBroadphase>()),
      m_solver(std::make_unique<btSequentialImpulseConstraintSolver>()),
      m_world(std::make_unique<btDiscreteDynamicsWorld>(m_dispatcher.get(), m_broadphase.get(),
                                                        m_solver.get(), m_config.get())),
      m_dbvt(static_cast<GridBroadphase*>(m_broadphase.get())),
      m_rayStack(std::make_unique<RayStack>()) {
    m_world->setGravity(btVector3(0, -9.81f, 0));
    // Static pieces are many and still: their bounds are refreshed only when one moves.
    m_world->setForceUpdateAllAabbs(false);
}

// Defined here, after RayStack, because destroying its unique_ptr needs the complete type.
PhysicsWorld::~PhysicsWorld() = default;

btDiscreteDynamicsWorld& PhysicsWorld::dynamics() { return *m_world; }

// --- joining and leaving ---

void PhysicsWorld::addBody(RigidBody& body) {
    // The Bullet body is not made here but by buildBody at the next update. The counter makes
    // trace list its resting bodies again.
    ++m_bodyChanges;
    body.m_joined = true;
    body.m_dirty = true;
    m_bodies.push_back(body.handle<RigidBody>());
    m_layoutDirty = true;
    m_pending = true;
}

// The Bullet body goes at once, while its colliders wait for the next update. By then m_joined is
// false, so bodyFor passes over this body and may find one further up the parents.
void PhysicsWorld::removeBody(RigidBody& body) {
    ++m_bodyChanges;
    body.m_joined = false;
    dropBulletBody(body);
    std::erase_if(m_bodies, [&](const Handle<RigidBody>& h) { return !h || h.get() == &body; });
    m_layoutDirty = true;
    m_pending = true;
}

void PhysicsWorld::addCollider(Collider& collider) {
    collider.m_joined = true;
    collider.m_dirty = true;
    collider.m_body = nullptr;
    m_colliders.push_back(collider.handle<Collider>());
    m_layoutDirty = true;
    m_pending = true;
}

void PhysicsWorld::colliderChanged(Collider& collider) {
    // Turning into a trigger or out of one changes which body it belongs to.
    collider.m_dirty = true;
    m_layoutDirty = true;
    m_pending = true;
}

// A standalone piece leaves Bullet immediately, along with its entry and touches. A part of a body
// stays in the compound until update rebuilds the owner.
void PhysicsWorld::removeCollider(Collider& collider) {
    collider.m_joined = false;
    m_pending = true;
    if (RigidBody* owner = collider.m_body.get()) {
        // The body loses a part: overlaps only that part had end silently.
        owner->m_dirty = true;
        for (Touch& t : m_touching) {
            if (firstOf(t.key) == owner->m_entry || secondOf(t.key) == owner->m_entry) {
                // The mark suppresses the Left event if the pair ends. A pair that other parts
                // still hold is written afresh in reportPairs, which clears the mark.
                t.silent = true;
            }
        }
    }
    collider.m_body = nullptr;
    dropStandalone(collider);
    std::erase_if(m_colliders,
                  [&](const Handle<Collider>& h) { return !h || h.get() == &collider; });
}

// Ids count up and are not handed out again, so an id left over in an event finds nothing instead
// of a newer object.
int PhysicsWorld::newEntry(Object& reporter, bool trigger) {
    int id = m_nextEntry++;
    m_entries[id] = Entry{reporter.handle(), trigger};
    return id;
}

// A negative id means no entry. Touches that involve the id are erased here, so they never reach
// the ended list and no Left event is sent for them.
void PhysicsWorld::dropEntry(int id) {
    if (id < 0) return;
    m_entries.erase(id);
    std::erase_if(m_touching,
                  [&](const Touch& t) { return firstOf(t.key) == id || secondOf(t.key) == id; });
}

// Gives null for an object whose user index has no entry, and also when the entry's scene object
// is gone.
Object* PhysicsWorld::reporterOf(const btCollisionObject& object) const {
    auto it = m_entries.find(object.getUserIndex());
    return it == m_entries.end() ? nullptr : it->second.reporter.get();
}

// --- building ---

RigidBody* PhysicsWorld::bodyFor(Object& object) const {
    // The search starts at the object itself, so a body beside the collider wins over one on a
    // parent. Bodies that have not joined are passed over.
    for (Object* o = &object; o; o = o->parent()) {
        RigidBody* body = o->get<RigidBody>();
        if (body && body->m_joined) return body;
    }
    return nullptr;
}

void PhysicsWorld::assign(Collider& c) {
    // Triggers and colliders that do not join bodies, such as MeshCollider, have no owner and
    // become standalone pieces.
    RigidBody* owner = c.trigger() || !c.joinsBodies() ? nullptr : bodyFor(c.object());
    RigidBody* before = c.m_body.get();
    if (owner == before) return;
    // On a change of owner the old body must be rebuilt without this part, or the standalone piece
    // has to leave Bullet before the new owner takes the shape in.
    if (before) {
        before->m_dirty = true;
    } else {
        dropStandalone(c);
    }
    c.m_body = owner;
    c.m_dirty = true;
}

// Brings Bullet up to date with queued changes and costs little when there are none. The order
// matters: owners are settled first, then colliders pass their dirty flag to those owners, and
// bodies are built last. A body with three changed parts is thus built once. Both physicsStep and
// raycast call this.
void PhysicsWorld::update() {
    // Bodies are few and their settings plain fields, so they are looked at; colliders are many
    // and say when they change.
    for (auto& h : m_bodies) {
        // Handles are checked here because dead ones are pruned only further down.
        if (RigidBody* b = h.get(); b && b->settingsChanged()) {
            b->m_dirty = true;
            m_pending = true;
        }
    }
    if (!m_pending) return;
    m_pending = false;
    ++m_bodyChanges;
    prune(m_bodies);
    prune(m_colliders);
    if (m_layoutDirty) {
        m_layoutDirty = false;
        for (auto& h : m_colliders)
            assign(*h);
    }
    for (auto& h : m_colliders) {
        Collider& c = *h;
        if (!c.m_dirty) continue;
        c.m_dirty = false;
        if (RigidBody* owner = c.m_body.get()) {
            owner->m_dirty = true;
        } else {
            buildStandalone(c);
        }
    }
    for (auto& h : m_bodies) {
        RigidBody& b = *h;
        if (!b.m_dirty) continue;
        b.m_dirty = false;
        buildBody(b);
    }
}

// Makes the compound shape from the colliders assigned to this body, then creates the Bullet body
// or refits the existing one. A refit keeps the body's entry, so its touches carry on.
void PhysicsWorld::buildBody(RigidBody& b) {
    ++m_bodyChanges;
    b.rememberSettings();
    const WorldPose pose = WorldPose::of(b.object());
    // Bullet takes a body's origin as its centre of mass. With an offset of (0, -0.5, 0) and no
    // rotation, a collider centred on the object therefore sits at (0, 0.5, 0) in the compound.
    const glm::vec3 origin = pose.position + pose.rotation * b.centerOfMassOffset;
    const glm::quat toBody = glm::inverse(pose.rotation);

    std::vector<ShapeParts> parts;
    auto compound = std::make_unique<btCompoundShape>(false);
    for (auto& h : m_colliders) {
        Collider& c = *h;
        if (c.m_body.get() != &b) continue;
        const WorldPose at = WorldPose::of(c.object());
        ShapeParts part = c.makeShape(at.scale);
        // A collider whose data gave no shape is left out; the other parts still count.
        if (!part.shape) continue;
        const glm::vec3 centre = glm::vec3(c.object().worldMatrix() * glm::vec4(c.offset(), 1.0f));
        const btTransform local(toBullet(toBody * at.rotation),
                                toBullet(toBody * (centre - origin)));
        // The compound holds raw pointers to its children, so the parts have to live as long as it
        // does; they are stored in m_parts at the end.
        compound->addChildShape(local, part.shape.get());
        parts.push_back(std::move(part));
    }

    const float mass = b.effectiveMass();
    btVector3 inertia(0, 0, 0);
    std::unique_ptr<btCollisionShape> shape;
    if (parts.empty()) {
        shape = std::make_unique<btEmptyShape>();
        // An empty shape has no extent to work an inertia out from. Using the mass itself, say 5
        // on each axis for a mass of 5, lets the body still turn.
        if (mass > 0) inertia = btVector3(mass, mass, mass);
    } else {
        if (mass > 0) compound->calculateLocalInertia(mass, inertia);
        shape = std::move(compound);
    }

    const btTransform placed(toBullet(pose.rotation), toBullet(origin));
    const bool fresh = !b.m_body;
    if (fresh) {
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape.get(), inertia);
        info.m_startWorldTransform = placed;
        b.m_body = std::make_unique<btRigidBody>(info);
        b.m_entry = newEntry(b.object(), false);
        b.m_body->setUserIndex(b.m_entry);
        ++b.m_version;
    } else {
        // The body is taken out of the world while its shape, mass and pose change; addRigidBody
        // below puts it back with fresh bounds and filter groups.
        m_world->removeRigidBody(b.m_body.get());
        b.m_body->setCollisionShape(shape.get());
        b.m_body->setMassProps(mass, inertia);
        b.m_body->updateInertiaTensor();
        b.m_body->setWorldTransform(placed);
        b.m_body->setInterpolationWorldTransform(placed);
    }
    btRigidBody& body = *b.m_body;
    // Bullet's own damping is off because applyDrag slows bodies instead; with both, drag would
    // count twice.
    body.setDamping(0, 0);
    int group = collision::kDynamic;
    int mask = collision::kDynamicMask;
    if (b.isKinematic) {
        body.setCollisionFlags((body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT) &
                               ~btCollisionObject::CF_STATIC_OBJECT);
        // A kinematic body that fell asleep would stop seeing triggers; one is put to sleep
        // only on purpose.
        body.forceActivationState(b.m_asleep ? ISLAND_SLEEPING : DISABLE_DEACTIVATION);
        group = collision::kKinematic;
        mask = collision::kKinematicMask;
    } else {
        body.setCollisionFlags(body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT |
                                                            btCollisionObject::CF_STATIC_OBJECT));
        body.forceActivationState(b.m_alwaysAwake ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    }
    m_world->addRigidBody(&body, group, mask);
    // Velocity and force asked for before the Bullet body existed are applied once, to a new
    // dynamic body. They are cleared in any case, so a later build does not repeat them.
    if (fresh && !b.isKinematic) {
        body.setLinearVelocity(toBullet(b.m_pendingVelocity));
        body.applyCentralForce(toBullet(b.m_pendingForce));
    }
    b.m_pendingVelocity = b.m_pendingForce = glm::vec3(0.0f);
    // Records the pose just given to Bullet, so followObjects does not take it for a move.
    b.m_written = pose;
    b.m_writtenPending = false;
    b.m_writtenVersion = b.object().worldVersion();
    ++b.m_builds;
    // The old shape goes only now that Bullet holds the new one.
    b.m_shape = std::move(shape);
    b.m_parts = std::move(parts);
}

// The body goes before the compound it points at, and the compound before its child shapes.
// Dropping the entry also forgets the body's touches without sending events.
void PhysicsWorld::dropBulletBody(RigidBody& b) {
    ++m_bodyChanges;
    if (b.m_body) {
        if (b.m_body->isInWorld()) m_world->removeRigidBody(b.m_body.get());
        b.m_body.reset();
    }
    b.m_shape.reset();
    b.m_parts.clear();
    dropEntry(b.m_entry);
    b.m_entry = -1;
    b.m_pendingVelocity = b.m_pendingForce = glm::vec3(0.0f);
}

// Builds the Bullet object for a collider that belongs to no body: a plain collision object for a
// trigger, a body of zero mass for solid ground. The old piece is removed first, while its entry
// is set aside and put back.
void PhysicsWorld::buildStandalone(Collider& c) {
    const WorldPose pose = WorldPose::of(c.object());
    ShapeParts parts = c.makeShape(pose.scale);
    const int entry = c.m_entry;
    c.m_entry = -1;  // kept across the rebuild, so its overlaps carry on
    dropStandalone(c);
    c.m_entry = entry;
    // Without a shape there is nothing to touch, so the saved entry and its overlaps go as well.
    if (!parts.shape) {
        dropEntry(c.m_entry);
        c.m_entry = -1;
        return;
    }
    const glm::vec3 centre = glm::vec3(c.object().worldMatrix() * glm::vec4(c.offset(), 1.0f));
    const btTransform placed(toBullet(pose.rotation), toBullet(centre));
    // Turning into a trigger or out of one starts its overlaps afresh.
    if (c.m_entry >= 0 && m_entries[c.m_entry].trigger != c.trigger()) {
        dropEntry(c.m_entry);
        c.m_entry = -1;
    }
    if (c.m_entry < 0) c.m_entry = newEntry(c.object(), c.trigger());
    if (c.trigger()) {
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(parts.shape.get());
        object->setWorldTransform(placed);
        object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
        object->setUserIndex(c.m_entry);
        m_world->addCollisionObject(object.get(), collision::kTrigger, collision::kTriggerMask);
        // Bullet skips a pair when both sides are inactive. A sleeping trigger still meets an
        // active body, but costs nothing against one at rest.
        object->forceActivationState(ISLAND_SLEEPING);
        c.m_standalone = std::move(object);
    } else {
        // Mass 0 is what makes a Bullet body static.
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, parts.shape.get());
        info.m_startWorldTransform = placed;
        auto body = std::make_unique<btRigidBody>(info);
        body->setUserIndex(c.m_entry);
        m_world->addRigidBody(body.get(), collision::kStatic, collision::kStaticMask);
        c.m_standalone = std::move(body);
        m_rayGridDirty = true;
    }
    c.m_parts = std::move(parts);
    c.m_placedAt = pose;
    c.m_placedVersion = c.object().worldVersion();
    // From here on followObjects hears about the object through the move log; m_placedDirty makes
    // it list this piece as well.
    m_moveLog.watch(c.object());
    m_placedDirty = true;
}

// The ray grid holds raw proxy pointers, and removing the object frees its proxy, so the grid has
// to be rebuilt before the next ray. The shape goes after the object that points at it.
void PhysicsWorld::dropStandalone(Collider& c) {
    if (c.m_standalone) {
        m_world->removeCollisionObject(c.m_standalone.get());
        c.m_standalone.reset();
        m_rayGridDirty = true;
        m_placedDirty = true;
    }
    c.m_parts = ShapeParts{};
    dropEntry(c.m_entry);
    c.m_entry = -1;
}

// --- stepping ---

void PhysicsWorld::physicsStep(double step) {
    // New and changed pieces must exist before poses are copied in, and results are written back
    // before events go out, so handlers see objects where this step left them.
    update();
    followObjects();
    applyDrag(step);
    // With 0 substeps Bullet advances once by exactly the given time instead of cutting it into
    // fixed steps.
    m_world->stepSimulation(btScalar(step), 0);
    writeBack();
    reportPairs();
}

// Carries moves made on the scene side into Bullet: first bodies, by comparing world versions,
// then standalone pieces, which are many and so are found through the move log.
void PhysicsWorld::followObjects() {
    for (auto& h : m_bodies) {
        RigidBody& b = *h;
        if (!b.m_body) continue;
        // An object whose world version is the one last written has not moved since; only
        // the world moves a kinematic body, so it stands where it was written too.
        const uint32_t version = b.object().worldVersion();
        if (version == b.m_writtenVersion) continue;
        const WorldPose pose = WorldPose::of(b.object());
        // The version changed but the pose did not; noting the version spares this comparison next
        // step.
        if (!b.isKinematic && !pose.movedFrom(b.written())) {
            b.m_writtenVersion = version;
            continue;
        }
        // Kinematic bodies follow their object; a dynamic one whose object was moved by hand
        // jumps there, keeping its velocity.
        const btTransform placed(toBullet(pose.rotation),
                                 toBullet(pose.position + pose.rotation * b.centerOfMassOffset));
        b.m_body->setWorldTransform(placed);
        // A kinematic body's interpolation transform is left at the old pose, since Bullet works
        // its velocity out from the difference. For a dynamic body both are set, so the jump is
        // not read as motion.
        if (!b.isKinematic) {
            b.m_body->setInterpolationWorldTransform(placed);
            b.m_body->activate(true);
            m_world->updateSingleAabb(b.m_body.get());
        }
        b.m_written = pose;
        b.m_writtenPending = false;
        b.m_writtenVersion = version;
    }
    if (m_placedDirty) listPlaced();
    m_moveLog.take(m_moved);
    m_due.clear();
    for (const ObjectHandle& h : m_moved) {
        const Object* o = h.get();
        if (!o) continue;
        // An object can carry several colliders. Given (4, 2), (7, 0), (7, 5), a search for slot 7
        // starts at (7, 0) and collects places 0 and 5.
        auto it = std::lower_bound(m_placedBySlot.begin(), m_placedBySlot.end(),
                                   std::pair<uint32_t, uint32_t>(o->slot(), 0));
        for (; it != m_placedBySlot.end() && it->first == o->slot(); ++it)
            m_due.push_back(it->second);
    }
    // Colliders are written to Bullet in the order they are listed, whatever order their
    // objects moved in: the order changes the broadphase's pairs.
    std::sort(m_due.begin(), m_due.end());
    for (const uint32_t i : m_due) {
        Placed& p = m_placed[i];
        const Object* o = p.object.get();
        // Also stops a repeated place in m_due, because the first visit stores the version below.
        if (!o || o->worldVersion() == p.version) continue;
        Collider* found = p.collider.get();
        if (!found || !found->m_standalone) continue;
        Collider& c = *found;
        const uint32_t version = o->worldVersion();
        p.version = c.m_placedVersion = version;
        const WorldPose pose = WorldPose::of(c.object());
        if (!pose.movedFrom(c.m_placedAt)) continue;
        // Scale is baked into the shape, so moving the piece is not enough. buildStandalone only
        // raises m_placedDirty and leaves m_placed alone, which keeps this loop valid.
        if (pose.scale != c.m_placedAt.scale) {
            buildStandalone(c);
            continue;
        }
        const glm::vec3 centre = glm::vec3(c.object().worldMatrix() * glm::vec4(c.offset(), 1.0f));
        c.m_standalone->setWorldTransform(btTransform(toBullet(pose.rotation), toBullet(centre)));
        // Needed because the constructor turned off Bullet's refresh of all bounds; without it the
        // broadphase would keep the old box.
        m_world->updateSingleAabb(c.m_standalone.get());
        m_rayGridDirty = true;
        c.m_placedAt = pose;
    }
}

// Lists the standalone pieces in collider order, plus pairs of object slot and place in that list.
// The pairs are sorted by slot so that followObjects can search them.
void PhysicsWorld::listPlaced() {
    m_placedDirty = false;
    m_placed.clear();
    for (auto& h : m_colliders) {
        Collider* c = h.get();
        if (c && c->m_standalone) {
            m_placed.push_back({c->object().handle(), h, c->m_placedVersion});
        }
    }
    m_placedBySlot.clear();
    for (size_t i = 0; i < m_placed.size(); ++i) {
        if (const Object* o = m_placed[i].object.get())
            m_placedBySlot.emplace_back(o->slot(), uint32_t(i));
    }
    std::sort(m_placedBySlot.begin(), m_placedBySlot.end());
}

// Divides by 1 + drag * step rather than subtracting: at 10 with drag 2 and a step of 0.02 the
// speed becomes 10 / 1.04, about 9.62. However large the drag, the velocity shrinks towards zero
// and never turns round.
void PhysicsWorld::applyDrag(double step) {
    for (auto& h : m_bodies) {
        RigidBody& b = *h;
        if (!b.m_body || b.isKinematic || !b.m_body->isActive()) continue;
        if (b.drag > 0) {
            b.m_body->setLinearVelocity(b.m_body->getLinearVelocity() /
                                        btScalar(1.0 + b.drag * step));
        }
        if (b.angularDrag > 0) {
            b.m_body->setAngularVelocity(b.m_body->getAngularVelocity() /
                                         btScalar(1.0 + b.angularDrag * step));
        }
    }
}

// Copies active dynamic bodies to their objects. Sleeping ones are skipped as they have not moved,
// and kinematic ones because they follow their object.
void PhysicsWorld::writeBack() {
    for (auto& h : m_bodies) {
        RigidBody& b = *h;
        if (!b.m_body || b.isKinematic || !b.m_body->isActive()) continue;
        const btTransform& t = b.m_body->getWorldTransform();
        const glm::quat rotation = toGlm(t.getRotation());
        b.object().setRotation(rotation);
        // Undoes the shift made in buildBody: Bullet's origin is the centre of mass, so the
        // rotated offset is taken off to get the object's position.
        b.object().setPosition(toGlm(t.getOrigin()) - rotation * b.centerOfMassOffset);
        b.m_writtenMatrix = b.object().worldMatrix();
        b.m_writtenPending = true;
        // Noted after the object is written, so followObjects does not mistake this write for a
        // move by hand.
        b.m_writtenVersion = b.object().worldVersion();
    }
}

// Compares the pairs Bullet found in this step with those of the last one and turns the
// differences into events. A pair starts only when it overlaps, yet lasts until its distance
// reaches kKeepTouching or it has been missing too long, so a pair hovering at the surface does
// not flicker.
void PhysicsWorld::reportPairs() {
    std::vector<Seen>& seen = m_seen;
    seen.clear();
    const int manifolds = m_dispatcher->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = m_dispatcher->getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0) continue;
        const int a = m->getBody0()->getUserIndex();
        const int b = m->getBody1()->getUserIndex();
        // A negative index belongs to an object without an entry, which has nobody to tell.
        if (a < 0 || b < 0 || a == b) continue;
        btScalar closest = m->getContactPoint(0).getDistance();
        // Distances are negative when shapes overlap, so the smallest is the deepest point.
        for (int p = 1; p < points; ++p)
            closest = std::min(closest, m->getContactPoint(p).getDistance());
        seen.push_back({pairKey(a, b), closest});
    }
    std::sort(seen.begin(), seen.end(), [](const Seen& x, const Seen& y) {
        return x.key < y.key || (x.key == y.key && x.closest < y.closest);
    });

    // Merge with the previous step's pairs, both sorted by key.
    std::vector<Touch>& now = m_nextTouching;
    now.clear();
    std::vector<uint64_t> began;
    std::vector<Touch> ended;
    size_t i = 0;
    size_t j = 0;
    while (i < seen.size() || j < m_touching.size()) {
        // Two bodies can share several manifolds. With distances -0.02 and 0.01 for one key, the
        // sort puts -0.02 first and the second is skipped.
        if (i > 0 && i < seen.size() && seen[i].key == seen[i - 1].key) {
            ++i;  // the closest of a pair's manifolds comes first
            continue;
        }
        const bool fresh =
            i < seen.size() && (j == m_touching.size() || seen[i].key < m_touching[j].key);
        const bool gone =
            j < m_touching.size() && (i == seen.size() || m_touching[j].key < seen[i].key);
        if (fresh) {
            // Near but not overlapping yet: the pair is not recorded and is looked at afresh next
            // step.
            if (seen[i].closest < 0) {
                now.push_back({seen[i].key, 0, false});
                began.push_back(seen[i].key);
            }
            ++i;
        } else if (gone) {
            // Bullet now and then empties a manifold for a step while the bodies still touch.
            Touch t = m_touching[j];
            // The count goes back to 0 once the pair is seen again, so only steps missed in a row
            // add up.
            if (++t.missed <= kMissedSteps) {
                now.push_back(t);
            } else {
                ended.push_back(t);
            }
            ++j;
        } else {
            if (seen[i].closest < kKeepTouching) {
                // A new Touch is written instead of the old one copied, which resets both the
                // missed count and the silent mark.
                now.push_back({seen[i].key, 0, false});
            } else {
                ended.push_back(m_touching[j]);
            }
            ++i;
            ++j;
        }
    }
    // Done before events go out: a handler that removes something makes dropEntry erase from
    // m_touching, which must be the current list by then.
    std::swap(m_touching, now);

    // The events are gathered in full before the first is sent, since isTrigger reads m_entries
    // and handlers may change it.
    std::vector<Event> events;
    auto isTrigger = [&](uint64_t key) {
        auto a = m_entries.find(firstOf(key));
        auto b = m_entries.find(secondOf(key));
        return (a != m_entries.end() && a->second.trigger) ||
               (b != m_entries.end() && b->second.trigger);
    };
    // The end of an ordinary contact is not reported; only triggers send Left, and those go out
    // ahead of this step's new pairs.
    for (const Touch& t : ended) {
        if (isTrigger(t.key) && !t.silent)
            events.push_back({News::Left, firstOf(t.key), secondOf(t.key)});
    }
    for (uint64_t key : began) {
        events.push_back(
            {isTrigger(key) ? News::Entered : News::Contact, firstOf(key), secondOf(key)});
    }
    for (const Event& e : events)
        deliver(e);
}

void PhysicsWorld::deliver(const Event& e) {
    // A handler may take either side out of the world; what left hears nothing more.
    auto send = [&](int to, int from) {
        // Ids are looked up for each send, so if the first side's handler removes the other, the
        // second send finds no entry and stops.
        auto target = m_entries.find(to);
        auto other = m_entries.find(from);
        if (target == m_entries.end() || other == m_entries.end()) return;
        Object* t = target->second.reporter.get();
        Object* o = other->second.reporter.get();
        if (!t || !o) return;
        switch (e.news) {
            case News::Entered: t->sendTriggerEntered(*o); break;
            case News::Left: t->sendTriggerLeft(*o); break;
            case News::Contact: t->sendContact(*o); break;
        }
    };
    send(e.a, e.b);
    send(e.b, e.a);
}

// --- queries ---

std::optional<RaycastHit> PhysicsWorld::trace(
    const btVector3& from, const btVector3& to,
    const std::function<bool(const btCollisionObject*)>& skip) {
    SolidRay ray(from, to, skip);
    // Must come before the grid is visited, since removed pieces leave dangling proxies in it.
    if (m_rayGridDirty) rebuildRayGrid();
    const RayProbe probe(from, to);
    TreeLeaves moving(probe, ray);
    // Set 0 of Bullet's broadphase holds recently moved pieces. The first pass covers those; the
    // grid and the resting list cover the rest. All of them share one result, so a near hit found
    // early cuts the later tests short.
    const btDbvt& tree = m_dbvt->m_sets[0];
    tree.rayTestInternal(tree.m_root, from, to, probe.inverse, const_cast<unsigned*>(probe.signs),
                         probe.lambdaMax, btVector3(0, 0, 0), btVector3(0, 0, 0), m_rayStack->nodes,
                         moving);
    // What rests in the fixed tree: static pieces near the ray, and bodies that have not
    // moved for a while (asleep, or kinematic and still). A resting leaf's bounds are its
    // proxy's; a static piece still in the moving tree may be tested twice, which changes
    // nothing, as only a strictly nearer hit replaces the one found.
    auto resting = [&](const btBroadphaseProxy* piece) {
        if (probe.crosses(piece->m_aabbMin, piece->m_aabbMax)) probe.test(piece, ray);
    };
    auto fixed = [&](const btCollisionObject* object) {
        const auto* proxy = static_cast<const btDbvtProxy*>(object->getBroadphaseHandle());
        // STAGECOUNT marks a proxy in the fixed tree. A body in the moving tree was already tested
        // above.
        if (!proxy || proxy->stage != btDbvtBroadphase::STAGECOUNT) return;
        if (probe.crosses(proxy->leaf->volume.Mins(), proxy->leaf->volume.Maxs())) {
            probe.test(proxy, ray);
        }
    };
    btVector3 lo = from;
    btVector3 hi = from;
    lo.setMin(to);
    hi.setMax(to);
    m_rayGrid.visit(lo, hi, resting);
    // The list is reused until a body is added, dropped or built, or the broadphase reports a
    // change in what rests.
    if (!m_restingKnown || m_restingFor != m_dbvt->restingChanges() ||
        m_restingBodyChanges != m_bodyChanges) {
        listRestingBodies();
    }
    for (const btCollisionObject* body : m_restingBodies)
        fixed(body);
    if (!ray.hasHit()) return std::nullopt;
    RaycastHit hit;
    hit.point = toGlm(ray.m_hitPointWorld);
    hit.normal = toGlm(ray.m_hitNormalWorld.normalized());
    // The fraction runs from 0 to 1 along the ray: 0.2 on a ray 50 long is a distance of 10.
    hit.distance = float((to - from).length() * ray.m_closestHitFraction);
    if (Object* o = reporterOf(*ray.m_collisionObject)) hit.object = o->handle();
    // Static ground is a btRigidBody too, so body is set for it as well; a set body does not mean
    // a movable one.
    hit.body = const_cast<btRigidBody*>(btRigidBody::upcast(ray.m_collisionObject));
    return hit;
}

// The stamps taken here are the ones trace compares, so a later change in either counter makes the
// list stale.
void PhysicsWorld::listRestingBodies() {
    m_restingKnown = true;
    m_restingFor = m_dbvt->restingChanges();
    m_restingBodyChanges = m_bodyChanges;
    m_restingBodies.clear();
    for (auto& h : m_bodies) {
        const RigidBody* b = h.get();
        if (!b || !b->m_body || !b->m_body->isInWorld()) continue;
        const auto* proxy = static_cast<const btDbvtProxy*>(b->m_body->getBroadphaseHandle());
        if (proxy && proxy->stage == btDbvtBroadphase::STAGECOUNT) {
            m_restingBodies.push_back(b->m_body.get());
        }
    }
}

void PhysicsWorld::rebuildRayGrid() {
    m_rayGridDirty = false;
    m_rayGrid.clear();
    for (auto& h : m_colliders) {
        const Collider* c = h.get();
        // Triggers are left out, as rays look for solids.
        if (!c || !c->m_standalone || c->trigger()) continue;
        const btBroadphaseProxy* proxy = c->m_standalone->getBroadphaseHandle();
        if (proxy) m_rayGrid.add(proxy, proxy->m_aabbMin, proxy->m_aabbMax);
    }
}

// Unlike raycast, this does not call update, so it sees the pieces as they were last built.
std::optional<RaycastHit> PhysicsWorld::castSolidRay(const btVector3& from, const btVector3& to,
                                                     const btCollisionObject* ignore) {
    return trace(from, to, [ignore](const btCollisionObject* o) { return o == ignore; });
}

std::optional<RaycastHit> PhysicsWorld::raycast(const glm::vec3& from, const glm::vec3& direction,
                                                float maxDistance, const Object* ignore) {
    // A direction of zero length cannot be normalized, and a ray without length hits nothing.
    if (maxDistance <= 0 || glm::length(direction) <= 0) return std::nullopt;
    // Lets the ray meet pieces that joined or changed since the last step. Objects merely moved
    // since then are still met at their old place, because followObjects runs only in physicsStep.
    update();
    // The direction's length does not matter: (0, -2, 0) with a maxDistance of 10 ends 10 below
    // the start. ignore is compared with the reporter, which for a body is the body's own object,
    // so naming it skips all the parts joined to that body.
    return trace(toBullet(from), toBullet(from + glm::normalize(direction) * maxDistance),
                 [&](const btCollisionObject* o) { return ignore && reporterOf(*o) == ignore; });
}

}  // namespace bl
