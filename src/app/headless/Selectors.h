#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"

namespace busline {

// A component found by a selector, with the table of the class it was named by.
struct ComponentRef {
    bl::Component* component = nullptr;
    const bl::ClassInfo* info = nullptr;

    void* self() const { return info->self(component); }
};

// A value reached through a component's table: where it lives and how to read and write it.
struct FieldRef {
    void* value = nullptr;
    const bl::Codec* codec = nullptr;
    // The table's field and its owner when the last step names a field, so that a write goes
    // through the field's setter; null for a list entry.
    const bl::FieldInfo* field = nullptr;
    void* owner = nullptr;

    std::string write(const bl::Json& in, const bl::RefResolver& refs) const {
        return field ? field->write(owner, in, refs) : codec->load(value, in, refs);
    }
};

// What a selector found, or why it found nothing.
template <class T>
struct Found {
    T value{};
    std::string error;  // empty when something was found

    explicit operator bool() const { return error.empty(); }
};

// Turns the console's selectors into objects, components and fields.
//   /A/B/C            the object at that path from the scene root: the active scene's, then the
//                     persistent scene's
//   @Class            the object of the class's registered instance, or of its only live component
//   @Class.f[i].g     the object a reference field of that component names
//   tag:T  tag:T#2    the first (second) active object with that tag, in hierarchy order
//   type:C type:C#2   the first (second) active object with a component of class C
// A component is @Class or OBJ#Class. A field is a component followed by .name and [index]
// steps, as in @GameManager.cityModeLevelInfo[3].camHight or /Canvas/Title#Text.text.
class Selectors {
public:
    Selectors(bl::Engine& engine, const bl::Registry& registry);

    Found<bl::Object*> object(std::string_view text) const;
    Found<ComponentRef> component(std::string_view text) const;
    Found<FieldRef> field(std::string_view text) const;

    // Finds the objects that values name by path ("/Root/Child", "/Root/Child#Class").
    const bl::RefResolver& references() const { return m_paths; }
    bl::Object* findPath(std::string_view path) const;
    // Every object of the live scenes in hierarchy order: the active scene, then the persistent
    // one, each parent before its children.
    void forEachObject(const std::function<void(bl::Object&)>& visit) const;

    struct Step {
        std::string name;  // a field name, or the digits of an index
        bool index = false;
    };
    struct Parsed;

private:
    class Paths : public bl::RefResolver {
    public:
        explicit Paths(const Selectors& selectors) : m_selectors(selectors) {}
        bl::Object* findObject(std::string_view path) const override {
            return m_selectors.findPath(path);
        }

    private:
        const Selectors& m_selectors;
    };

    Found<Parsed> parse(std::string_view text) const;
    Found<bl::Object*> resolveObject(const Parsed& p) const;
    Found<ComponentRef> resolveInstance(const std::string& className) const;
    Found<ComponentRef> resolveOn(bl::Object& object, const std::string& className) const;
    Found<const bl::ClassInfo*> findClass(const std::string& name) const;
    Found<FieldRef> walk(const ComponentRef& from, const std::vector<Step>& steps) const;

    bl::Engine& m_engine;
    const bl::Registry& m_registry;
    Paths m_paths{*this};
};

}  // namespace busline
