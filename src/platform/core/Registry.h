#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Reflection.h"

namespace bl {

// Every component class that scene files, buttons and the console can name, with its table.
class Registry {
public:
    template <class T>
    void add(std::string name) {
        auto info = std::make_unique<ClassInfo>();
        info->name = name;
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
        m_classes[std::move(name)] = std::move(info);
    }

    // A static member the console can read and set, "CommonInfo.currentLevel".
    template <class V>
    void addStatic(std::string name, V* variable) {
        m_statics[std::move(name)] = StaticInfo{&codecOf<V>(), variable};
    }
    struct StaticInfo {
        const Codec* codec;
        void* variable;
    };
    const StaticInfo* findStatic(std::string_view name) const {
        auto it = m_statics.find(name);
        return it == m_statics.end() ? nullptr : &it->second;
    }
    const std::map<std::string, StaticInfo, std::less<>>& statics() const { return m_statics; }

    // Adds a component of a registered class in code, with its table attached.
    template <class T>
    T* create(Object& o, std::string_view name) const {
        const ClassInfo* info = find(name);
        return info ? static_cast<T*>(info->create(o)) : o.add<T>();
    }

    const ClassInfo* find(std::string_view name) const;
    const std::map<std::string, std::unique_ptr<ClassInfo>, std::less<>>& classes() const {
        return m_classes;
    }

private:
    std::map<std::string, std::unique_ptr<ClassInfo>, std::less<>> m_classes;
    std::map<std::string, StaticInfo, std::less<>> m_statics;
};

}  // namespace bl
