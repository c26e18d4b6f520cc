#pragma once

#include <glm/vec2.hpp>

namespace bl {
class KeyStore;
}

namespace busline {

// The one line at the foot of the window while the save cannot be written, so the player knows
// progress is at risk before quitting; nothing while all is well.
class SaveNotice {
public:
    // Within an ImGui frame, above everything else the frame draws.
    static void paint(const bl::KeyStore& store, glm::vec2 windowSize);
};

}  // namespace busline
