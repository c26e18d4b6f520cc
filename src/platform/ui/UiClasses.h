#pragma once

namespace bl {

class Registry;

// Registers the widget classes, so scene files can name them.
void registerUiClasses(Registry& registry);

}  // namespace bl
