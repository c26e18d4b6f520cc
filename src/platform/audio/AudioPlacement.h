#pragma once

#include <glm/glm.hpp>
#include <optional>

namespace bl {

struct ListenerPose {
    glm::vec3 position{0.0f};
    glm::vec3 right{1, 0, 0};
};

// How loud a source sounds and from which side: gain in [0, 1], pan from -1 (left) to 1
// (right).
struct AudioPlacement {
    float gain = 1;
    float pan = 0;
};

struct SpatialSettings {
    float spatialBlend = 0;   // 0: the same everywhere, 1: heard from where it stands
    float minDistance = 8;    // full volume within
    float maxDistance = 200;  // silent beyond
};

// Inverse-distance fall-off from minDistance, eased to silence over the last fifth before
// maxDistance; the pan follows the side the source stands on. Without a listener, or for a 2D
// source, the sound is centred at full gain.
AudioPlacement placeSound(const std::optional<ListenerPose>& listener, const glm::vec3& at,
                          const SpatialSettings& settings);

}  // namespace bl
