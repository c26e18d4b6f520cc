#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Object.h"

namespace bl {

class Engine;

// A tree of objects loaded together and unloaded together.
class Scene {
public:
    Scene(Engine& engine, std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return m_name; }
    int buildIndex() const { return m_buildIndex; }
    Engine& engine() const { return m_engine; }

    // A new root object; it enters the hierarchy when the scene is live.
    Object* create(std::string name, Object* parent = nullptr);
    const std::vector<std::unique_ptr<Object>>& roots() const { return m_roots; }
    Object* root(std::string_view name) const;
    // An object by path from the scene root, "/Canvas/Panel" or "Canvas/Panel".
    Object* find(std::string_view path) const;

    // Whether the scene's objects take part in the game (the loaded scene and the persistent one).
    bool live() const { return m_live; }

private:
    friend class Object;
    friend class Engine;

    void adoptRoot(std::unique_ptr<Object> root);
    std::unique_ptr<Object> detachRoot(Object* root);

    Engine& m_engine;
    std::string m_name;
    int m_buildIndex;
    std::vector<std::unique_ptr<Object>> m_roots;
    bool m_live = false;
};

}  // namespace bl
