/*
 * Owns a scene's root objects and finds objects by path. A new object goes to its parent or the
 * root list, and only then learns whether it is in the hierarchy. Lookups start in root, which
 * passes over dying objects, so a live one of the same name is still found.
 */
#include "platform/core/Scene.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace bl {

Scene::Scene(Engine& engine, std::string name, int buildIndex)
    : m_engine(engine), m_name(std::move(name)), m_buildIndex(buildIndex) {}

Scene::~Scene() { m_roots.clear(); }

Object* Scene::create(std::string name, Object* parent) {
    auto object = std::make_unique<Object>(*this, std::move(name));
    Object* raw = object.get();
    if (parent) {
        parent->adopt(std::move(object));
        raw->updateHierarchy(parent->m_inHierarchy);
    } else {
        adoptRoot(std::move(object));
        raw->updateHierarchy(m_live);
    }
    return raw;
}

Object* Scene::root(std::string_view name) const {
    for (const auto& r : m_roots) {
        if (r->name() == name && !r->dying()) return r.get();
    }
    return nullptr;
}

Object* Scene::find(std::string_view path) const {
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    // "/Canvas/Panel" loses its slash, then "Canvas" is sought among the roots and "Panel" below
    // it; without a slash the root itself is the answer.
    size_t slash = path.find('/');
    Object* top = root(path.substr(0, slash));
    if (!top || slash == std::string_view::npos) return top;
    return top->find(path.substr(slash + 1));
}

void Scene::adoptRoot(std::unique_ptr<Object> root) {
    root->m_parent = nullptr;
    root->moved();
    root->moveToScene(*this);
    m_roots.push_back(std::move(root));
}

std::unique_ptr<Object> Scene::detachRoot(Object* root) {
    auto it = std::find_if(m_roots.begin(), m_roots.end(),
                           [&](const auto& r) { return r.get() == root; });
    // Moving the pointer out first leaves erase an empty slot, so the object survives; the root
    // must be in this list.
    std::unique_ptr<Object> out = std::move(*it);
    m_roots.erase(it);
    return out;
}

}  // namespace bl
