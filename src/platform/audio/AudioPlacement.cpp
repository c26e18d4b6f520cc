/*
 * Works out gain and pan from the offset between listener and source, then blends both towards
 * centred full gain as spatialBlend falls.
 */
#include "platform/audio/AudioPlacement.h"

#include <algorithm>
#include <cmath>

namespace bl {

AudioPlacement placeSound(const std::optional<ListenerPose>& listener, const glm::vec3& at,
                          const SpatialSettings& s) {
    const float blend = std::clamp(s.spatialBlend, 0.0f, 1.0f);
    if (!listener || blend == 0) return {};
    const glm::vec3 offset = at - listener->position;
    const float distance = glm::length(offset);
    const float nearest = std::max(s.minDistance, 0.01f);
    const float farthest = std::max(s.maxDistance, nearest);
    float gain = 1;
    if (distance >= farthest) {
        gain = 0;
    } else if (distance > nearest) {
        // With distances 8 and 200, a source at 180 gets (200 - 180) / 40 = 0.5, so its gain is 8
        // / 180 * 0.5, about 0.022.
        const float edge = std::clamp((farthest - distance) / (0.2f * farthest), 0.0f, 1.0f);
        gain = nearest / distance * edge;
    }
    float pan = 0;
    const float side = glm::length(listener->right);
    if (distance > 0.01f && side > 0) pan = glm::dot(offset / distance, listener->right / side);
    return {1 - blend + blend * gain, std::clamp(blend * pan, -1.0f, 1.0f)};
}

}  // namespace bl
