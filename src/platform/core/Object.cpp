/*
 * Runs a tree of owned objects: their transforms, their place under a parent and the hooks their
 * components receive. Setters only mark an object and its descendants stale through moved(); the
 * next read rebuilds the matrix, pulling stale parents up to date first. Activity travels the
 * other way round, pushed down by updateHierarchy(), which brings components up or takes them down
 * where an object's effective state changes. Hooks run through the engine's guarded() and may
 * change the tree or the component list, so the loops around them walk by index and read the flags
 * again.
 */
#include "platform/core/Object.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Engine.h"
#include "platform/core/MoveLog.h"
#include "platform/core/Scene.h"

namespace bl {

Object::Object(Scene& scene, std::string name) : m_scene(&scene), m_name(std::move(name)) {}

Object::~Object() {
    // Children go first, then components, so nothing outlives what it hangs from.
    m_children.clear();
    m_components.clear();
}

Engine& Object::engine() const { return m_scene->engine(); }

void Object::refreshWorld() const {
    // Applied right to left: scale, then rotation, then translation. With scale 2 and position (5,
    // 0, 0), the local point (1, 0, 0) lands at (7, 0, 0).
    const glm::mat4 local = glm::translate(glm::mat4(1.0f), m_position) *
                            glm::mat4_cast(m_rotation) * glm::scale(glm::mat4(1.0f), m_scale);
    // Asking the parent through worldMatrix() cleans it first, so a clean object has clean
    // parents, which moved() depends on.
    m_world = m_parent ? m_parent->worldMatrix() * local : local;
    m_worldDirty = false;
}

void Object::keepRotation() const {
    // Composed from quaternions instead of being extracted from the matrix, so scale never enters
    // it.
    m_worldRotation = m_parent ? m_parent->rotation() * m_rotation : m_rotation;
    m_rotationKept = true;
}

const glm::mat4& Object::worldInverse() const {
    if (m_worldDirty) refreshWorld();
    if (!m_inverseKept) {
        if (!m_worldInverse) m_worldInverse = std::make_unique<glm::mat4>();
        *m_worldInverse = glm::inverse(m_world);
        m_inverseKept = true;
    }
    return *m_worldInverse;
}

void Object::moved() {
    // Already stale means the descendants are stale too and the version has been raised since the
    // last read, so repeated moves stop here.
    if (m_worldDirty) return;
    m_worldDirty = true;
    m_rotationKept = false;
    m_inverseKept = false;
    ++m_worldVersion;
    if (!m_moveLogged) {
        if (MoveLog* log = m_moveLog.get()) {
            log->m_moved.push_back(handle());
            m_moveLogged = true;
        }
    }
    for (const auto& c : m_children)
        c->moved();
}

glm::vec3 Object::position() const {
    return m_parent ? glm::vec3(m_parent->worldMatrix() * glm::vec4(m_position, 1.0f)) : m_position;
}

void Object::setPosition(const glm::vec3& world) {
    // Under an unrotated, unscaled parent at (10, 0, 0), the world point (12, 0, 0) is stored as
    // (2, 0, 0).
    setLocalPosition(m_parent ? glm::vec3(m_parent->worldInverse() * glm::vec4(world, 1.0f))
                              : world);
}

void Object::setRotation(const glm::quat& world) {
    setLocalRotation(m_parent ? glm::inverse(m_parent->rotation()) * world : world);
}

Object* Object::child(std::string_view name) const {
    for (const auto& c : m_children) {
        if (c->m_name == name && !c->m_dying) return c.get();
    }
    return nullptr;
}

Object* Object::find(std::string_view path) const {
    const Object* at = this;
    while (!path.empty() && at) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        // Empty parts are skipped, so "/A//B" finds the same object as "A/B", and an empty path
        // gives this object itself.
        if (!part.empty()) at = at->child(part);
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Object*>(at);
}

std::string Object::path() const {
    return (m_parent ? m_parent->path() : std::string()) + "/" + m_name;
}

std::unique_ptr<Object> Object::detach() {
    if (!m_parent) return m_scene->detachRoot(this);
    auto& siblings = m_parent->m_children;
    auto it = std::find_if(siblings.begin(), siblings.end(),
                           [&](const auto& c) { return c.get() == this; });
    // Ownership is taken out before the slot is erased; otherwise erasing would destroy this
    // object.
    std::unique_ptr<Object> self = std::move(*it);
    siblings.erase(it);
    m_parent = nullptr;
    moved();
    return self;
}

void Object::adopt(std::unique_ptr<Object> child) {
    child->m_parent = this;
    child->moved();
    child->moveToScene(*m_scene);
    m_children.push_back(std::move(child));
}

void Object::moveToScene(Scene& scene) {
    m_scene = &scene;
    for (auto& c : m_children)
        c->moveToScene(scene);
}

void Object::setParent(Object* parent) {
    if (parent == m_parent) return;
    for (Object* p = parent; p; p = p->m_parent) {
        if (p == this) return;  // an object cannot hang under itself
    }
    // Read while the old parent is still attached, since detach() changes what both are derived
    // from.
    glm::vec3 worldPos = position();
    glm::quat worldRot = rotation();
    std::unique_ptr<Object> self = detach();
    if (parent) {
        parent->adopt(std::move(self));
    } else {
        m_scene->adoptRoot(std::move(self));
    }
    setPosition(worldPos);
    setRotation(worldRot);
    updateHierarchy(m_parent ? m_parent->m_inHierarchy : m_scene->live());
}

void Object::setActive(bool active) {
    if (m_active == active) return;
    m_active = active;
    updateHierarchy(m_parent ? m_parent->m_inHierarchy : m_scene->live());
}

void Object::updateHierarchy(bool parentActive) {
    bool now = m_active && parentActive && !m_dying;
    // Children depend on this object only through m_inHierarchy, so when it stays the same the
    // whole subtree can be left alone.
    if (now == m_inHierarchy) return;
    if (now) {
        enterHierarchy();
    } else {
        leaveHierarchy();
    }
    // Children may be added or removed by the hooks, so walk by index.
    for (size_t i = 0; i < m_children.size(); ++i) {
        // Passes the member, not `now`, because a hook may have switched this object again in the
        // meantime.
        m_children[i]->updateHierarchy(m_inHierarchy);
    }
}

void Object::enterHierarchy() {
    m_inHierarchy = true;
    for (size_t i = 0; i < m_components.size() && m_inHierarchy; ++i)
        bringUp(*m_components[i]);
}

void Object::bringUp(Component& c) {
    if (c.m_dying) return;
    Engine& e = engine();
    if (!c.m_created) {
        // Set before the hook runs, so a nested call that reaches this component cannot create it
        // twice.
        c.m_created = true;
        e.componentCreated(c);
        e.guarded(c, "creation", [&] { c.onCreate(); });
    }
    // Checked after onCreate(), which may have deactivated the object or disabled the component. A
    // disabled component is still created, just not enabled.
    if (m_inHierarchy && c.m_enabled && !c.m_running) {
        c.m_running = true;
        e.guarded(c, "enabled", [&] { c.onEnabled(); });
        if (!c.m_started) e.queueFirstFrame(c);
    }
}

void Object::leaveHierarchy() {
    m_inHierarchy = false;
    Engine& e = engine();
    for (size_t i = 0; i < m_components.size(); ++i) {
        Component& c = *m_components[i];
        if (c.m_running) {
            c.m_running = false;
            e.guarded(c, "disabled", [&] { c.onDisabled(); });
        }
        // Done for every component, including those that were not running.
        c.stopAllSequences();
    }
}

Component* Object::attach(std::unique_ptr<Component> component, uint32_t hooks,
                          const ClassInfo* info) {
    Component* raw = component.get();
    raw->m_object = this;
    raw->m_hooks = hooks;
    raw->m_class = info;
    m_components.push_back(std::move(component));
    // Comes last, so the hooks already see the owner, hook mask and class set and find the
    // component in the list. On an inactive object, creation waits for enterHierarchy().
    if (m_inHierarchy) bringUp(*raw);
    return raw;
}

void Object::destroy() {
    if (m_dying) return;
    engine().destroyLater(*this);
}

template <class F>
void Object::sendToComponents(const char* hook, F&& f) {
    Engine& e = engine();
    // Delivery ends early if a hook takes the object out of the hierarchy; components that are not
    // running are passed over.
    for (size_t i = 0; i < m_components.size() && m_inHierarchy; ++i) {
        Component& c = *m_components[i];
        if (c.m_running) e.guarded(c, hook, [&] { f(c); });
    }
}

void Object::sendTriggerEntered(Object& other) {
    sendToComponents("trigger entered", [&](Component& c) { c.onTriggerEntered(other); });
}

void Object::sendTriggerLeft(Object& other) {
    sendToComponents("trigger left", [&](Component& c) { c.onTriggerLeft(other); });
}

void Object::sendContact(Object& other) {
    sendToComponents("contact", [&](Component& c) { c.onContact(other); });
}

}  // namespace bl
