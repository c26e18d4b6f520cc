#pragma once

#include <vector>

#include "platform/core/Object.h"

namespace bl {
class Engine;
}

namespace busline {

// The root objects of the loaded scenes as last seen, to tell when what was read from them
// (a grid of the still objects, a map of the roads) must be read again: a scene was loaded, or
// an object was placed at the top of one.
class SceneRoots {
public:
    // The roots of the active scene, and of the persistent one too when asked.
    static std::vector<bl::Object*> of(bl::Engine& engine, bool persistent);
    // Whether they differ from those last seen; remembers them.
    bool changed(const std::vector<bl::Object*>& roots);

private:
    std::vector<bl::ObjectHandle> m_seen;
};

}  // namespace busline
