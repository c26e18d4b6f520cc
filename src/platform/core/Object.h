#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace bl {

class Engine;
class MoveLog;
class Scene;

// A scene object: a name, a tag, a transform under its parent, an active flag and components.
// Objects are owned by their parent, or by their scene when they are a root.
class Object final : public Tracked {
public:
    Object(Scene& scene, std::string name);
    ~Object() override;

    const std::string& name() const { return m_name; }
    void setName(std::string name) { m_name = std::move(name); }
    const std::string& tag() const { return m_tag; }
    void setTag(std::string tag) { m_tag = std::move(tag); }
    bool compareTag(std::string_view tag) const { return m_tag == tag; }

    // Local transform, under the parent.
    const glm::vec3& localPosition() const { return m_position; }
    const glm::quat& localRotation() const { return m_rotation; }
    const glm::vec3& localScale() const { return m_scale; }
    void setLocalPosition(const glm::vec3& p) {
        m_position = p;
        moved();
    }
    void setLocalRotation(const glm::quat& r) {
        m_rotation = r;
        moved();
    }
    void setLocalScale(const glm::vec3& s) {
        m_scale = s;
        moved();
    }

    // World transform, derived through the parents and kept until the object or a parent moves.
    const glm::mat4& worldMatrix() const {
        if (m_worldDirty) refreshWorld();
        return m_world;
    }
    // Changes whenever the world transform may have changed since it was last read, so what is
    // derived from it (a collider's placement) can be kept while it stays the same.
    uint32_t worldVersion() const { return m_worldVersion; }
    glm::vec3 position() const;
    // Kept, like the world matrix, until the object or a parent moves.
    const glm::quat& rotation() const {
        if (m_worldDirty) refreshWorld();
        if (!m_rotationKept) keepRotation();
        return m_worldRotation;
    }
    void setPosition(const glm::vec3& world);
    void setRotation(const glm::quat& world);
    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

    Object* parent() const { return m_parent; }
    const std::vector<std::unique_ptr<Object>>& children() const { return m_children; }
    Object* child(std::string_view name) const;
    // A descendant by a path of names, "Panel/Buttons/Next".
    Object* find(std::string_view path) const;
    // Moves the object under a new parent (a root of its scene when null), keeping its world
    // transform.
    void setParent(Object* parent);
    // "/Root/Child/Grandchild"
    std::string path() const;

    bool activeSelf() const { return m_active; }
    bool activeInHierarchy() const { return m_inHierarchy; }
    void setActive(bool active);

    template <class T, class... Args>
    T* add(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        attach(std::move(component), hooksOf<T>(), nullptr);
        return raw;
    }
    Component* attach(std::unique_ptr<Component> component, uint32_t hooks, const ClassInfo* info);

    template <class T>
    T* get() const {
        for (const auto& c : m_components) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->m_dying) return t;
        }
        return nullptr;
    }
    template <class T>
    T* getInChildren(bool includeInactive = false) const {
        if (!includeInactive && !m_inHierarchy) return nullptr;
        if (T* t = get<T>()) return t;
        for (const auto& c : m_children) {
            if (T* t = c->getInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }

    Scene& scene() const { return *m_scene; }
    Engine& engine() const;
    Handle<Object> handle() { return Handle<Object>(this); }

    // Asks for destruction at the end of the frame.
    void destroy();
    bool dying() const { return m_dying; }

    // Hands trigger and contact news to every component of the object.
    void sendTriggerEntered(Object& other);
    void sendTriggerLeft(Object& other);
    void sendContact(Object& other);

private:
    friend class Scene;
    friend class Engine;
    friend class MoveLog;

    void updateHierarchy(bool parentActive);
    void enterHierarchy();
    void leaveHierarchy();
    void bringUp(Component& component);
    template <class F>
    void sendToComponents(const char* hook, F&& f);
    std::unique_ptr<Object> detach();
    void adopt(std::unique_ptr<Object> child);
    void moveToScene(Scene& scene);
    // Its world transform and its descendants' are to be derived again. A clean object's
    // parents are clean, so a dirty one's descendants are dirty already.
    void moved();
    void refreshWorld() const;
    void keepRotation() const;
    // The inverse of the world matrix, kept with it: children placed in world terms need it.
    const glm::mat4& worldInverse() const;

    Scene* m_scene;
    std::string m_name;
    std::string m_tag = "Untagged";
    glm::vec3 m_position{0.0f};
    glm::quat m_rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 m_scale{1.0f};
    mutable glm::mat4 m_world{1.0f};
    mutable bool m_worldDirty = true;
    mutable glm::quat m_worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
    // Made for the few objects whose children are placed in world terms, so that the many
    // others stay small.
    mutable std::unique_ptr<glm::mat4> m_worldInverse;
    mutable bool m_rotationKept = false;  // only while the world matrix is clean
    mutable bool m_inverseKept = false;
    uint32_t m_worldVersion = 0;
    // Told when the world transform changes, if a system watches the object.
    Handle<MoveLog> m_moveLog;
    bool m_moveLogged = false;  // listed in m_moveLog and not yet taken
    Object* m_parent = nullptr;
    std::vector<std::unique_ptr<Object>> m_children;
    std::vector<std::unique_ptr<Component>> m_components;
    bool m_active = true;
    bool m_inHierarchy = false;
    bool m_dying = false;
};

using ObjectHandle = Handle<Object>;

}  // namespace bl
