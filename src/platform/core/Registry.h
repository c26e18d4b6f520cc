#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

#include "platform/core/Engine.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/Reflection.h"

namespace bl {

// Every component class that scene files, buttons and the console can name, with its table.
// The engine keeps one among its systems, so code can add components with their tables.
class Registry : public EngineSystem {
public:
    template <class T>
    void add(std::string name) {
        auto info = std::make_unique<ClassInfo>();
        info->name = name;
        // Every component has its enabled flag, written through setEnabled so hooks run.
        info->fields.push_back(
            {"enabled", &enabledFlagCodec(),
             [](void* o) -> void* { return static_cast<Component*>(static_cast<T*>(o)); },
             nullptr});
        Table<T> t(*info);
        T::describe(t);
        const ClassInfo* raw = info.get();
        info->create = [raw](Object& o) -> Component* {
            return o.attach(std::make_unique<T>(), hooksOf<T>(), raw);
        };
        info->self = [](Component* c) -> void* { return static_cast<T*>(c); };
        info->is = [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; };
        // Singletons keep their registered handle in a static `instance` or `Instance`.
        if constexpr (requires { T::instance.get(); }) {
            info->instance = [] { return static_cast<Component*>(T::instance.get()); };
        } else if constexpr (requires { T::Instance.get(); }) {
            info->instance = [] { return static_cast<Component*>(T::Instance.get()); };
        }
        m_byType[std::type_index(typeid(T))] = info.get();
        m_classes[std::move(name)] = std::move(info);
    }

    // Adds a component in code, with its class table when the engine's registry knows it.
    template <class T>
    static T* attach(Object& o) {
        if (const Registry* r = o.engine().system<Registry>()) {
            auto it = r->m_byType.find(std::type_index(typeid(T)));
            if (it != r->m_byType.end()) return static_cast<T*>(it->second->create(o));
        }
        return o.add<T>();
    }

    // A value the console can read and set by a class-qualified name, "CommonInfo.currentLevel":
    // a static member, or a value of the run that an engine system holds.
    struct StaticInfo {
        const Codec* codec;
        std::function<void*(Engine&)> locate;
        std::function<std::string(Engine&, const Json&, const RefResolver&)> assign;  // or null

        // Empty on success, otherwise why not; a refused value leaves the variable as it was.
        std::string write(Engine& engine, const Json& in, const RefResolver& refs) const {
            return assign ? assign(engine, in, refs) : codec->load(locate(engine), in, refs);
        }
    };

    template <class V>
    void addStatic(std::string name, V* variable) {
        m_statics[std::move(name)] =
            StaticInfo{&codecOf<V>(), [variable](Engine&) -> void* { return variable; }, nullptr};
    }
    // A static with a setter that checks the value, stores it and returns nothing, or says why
    // it refuses it.
    template <class V>
    void addStatic(std::string name, V* variable, std::string (*setter)(V)) {
        m_statics[std::move(name)] =
            StaticInfo{&codecOf<V>(), [variable](Engine&) -> void* { return variable; },
                       [variable, setter](Engine&, const Json& in, const RefResolver& refs) {
                           return writeThroughSetter(*variable, in, refs, setter);
                       }};
    }
    // A value of the run kept by the engine system S (made on first use), with its setter.
    template <class S, class V>
    void addRunValue(std::string name, V S::*member, std::string (S::*setter)(V)) {
        m_statics[std::move(name)] = StaticInfo{
            &codecOf<V>(), [member](Engine& e) -> void* { return &(e.need<S>().*member); },
            [member, setter](Engine& e, const Json& in, const RefResolver& refs) {
                S& system = e.need<S>();
                return writeThroughSetter(system.*member, in, refs,
                                          [&](V v) { return (system.*setter)(std::move(v)); });
            }};
    }
    const StaticInfo* findStatic(std::string_view name) const {
        auto it = m_statics.find(name);
        return it == m_statics.end() ? nullptr : &it->second;
    }
    const std::map<std::string, StaticInfo, std::less<>>& statics() const { return m_statics; }

    const ClassInfo* find(std::string_view name) const;
    const std::map<std::string, std::unique_ptr<ClassInfo>, std::less<>>& classes() const {
        return m_classes;
    }

private:
    std::map<std::string, std::unique_ptr<ClassInfo>, std::less<>> m_classes;
    std::map<std::string, StaticInfo, std::less<>> m_statics;
    std::unordered_map<std::type_index, const ClassInfo*> m_byType;
};

}  // namespace bl
