#pragma once

namespace bl {

class Registry;

// Registers the traffic manager, spawner and car classes, so scene files can name them.
void registerTrafficClasses(Registry& registry);

}  // namespace bl
