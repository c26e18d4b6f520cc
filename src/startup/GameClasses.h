#pragma once

namespace bl {
class Registry;
}

namespace busline {

// Registers every component class and static the scenes, buttons and console can name.
void registerGameClasses(bl::Registry& registry);

}  // namespace busline
