#pragma once

#include <string>

#include "platform/core/Handle.h"
#include "platform/core/Object.h"
#include "platform/core/Registry.h"
#include "platform/core/Scene.h"
#include "platform/ui/Text.h"

namespace busline::testing {

// The small steps of building a scene in code: components, switched-off objects, tagged
// objects and labels, each under a parent (the scene root by default).
class SceneBuilder {
public:
    explicit SceneBuilder(bl::Scene* scene = nullptr) : s(scene) {}

    template <class T>
    static T* add(bl::Object* o) {
        return bl::Registry::attach<T>(*o);
    }
    bl::Object* inactive(const std::string& name, bl::Object* parent = nullptr) {
        bl::Object* o = s->create(name, parent);
        o->setActive(false);
        return o;
    }
    bl::Object* tagged(const std::string& name, const std::string& tag,
                       bl::Object* parent = nullptr) {
        bl::Object* o = s->create(name, parent);
        o->setTag(tag);
        return o;
    }
    bl::Handle<bl::Text> label(const std::string& name, bl::Object* parent = nullptr) {
        return add<bl::Text>(s->create(name, parent))->handle<bl::Text>();
    }

    bl::Scene* s = nullptr;
};

}  // namespace busline::testing
