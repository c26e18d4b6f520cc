#pragma once

namespace bl {

class Registry;

// Registers the physics and render data classes, so scene files can name them.
void registerPhysicsClasses(Registry& registry);

}  // namespace bl
