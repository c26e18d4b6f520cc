/*
 * Gathers the scenes' root objects into one list and tells whether a list differs from the last
 * one remembered.
 */
#include "app/desktop/SceneRoots.h"

#include "platform/core/Engine.h"

namespace busline {

std::vector<bl::Object*> SceneRoots::of(bl::Engine& engine, bool persistent) {
    std::vector<bl::Object*> roots;
    for (const auto& root : engine.activeScene().roots())
        roots.push_back(root.get());
    if (persistent) {
        for (const auto& root : engine.persistentScene().roots())
            roots.push_back(root.get());
    }
    return roots;
}

bool SceneRoots::changed(const std::vector<bl::Object*>& roots) {
    bool same = roots.size() == m_seen.size();
    // Compared place by place, so [A, B] after [B, A] counts as a change; unequal sizes skip the
    // loop, keeping i inside m_seen.
    for (size_t i = 0; same && i < roots.size(); ++i)
        same = m_seen[i].get() == roots[i];
    if (same) return false;
    m_seen.clear();
    for (bl::Object* root : roots)
        m_seen.push_back(root->handle());
    return true;
}

}  // namespace busline
