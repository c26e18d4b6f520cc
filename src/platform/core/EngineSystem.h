#pragma once

namespace bl {

class Scene;

// A service that takes part in the frame loop (physics, scene loading, audio...). The engine
// owns its systems and calls them at fixed points of each frame.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    // Start of the frame, before any component runs (input, background loads).
    virtual void beforeFrame() {}
    // One fixed step, after the components' physics-step hooks.
    virtual void physicsStep(double /*step*/) {}
    // End of the frame, after late frame calls and before destruction.
    virtual void afterFrame() {}
    // A scene is about to lose all its objects.
    virtual void sceneUnloading(Scene& /*scene*/) {}
};

}  // namespace bl
