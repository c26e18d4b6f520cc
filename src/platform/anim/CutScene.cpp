/*
 * Times a shot from the moment its component became enabled, and samples the camera path at that
 * time. Enabling it again restarts the path. The keys must be listed in rising time, because the
 * search takes the first segment that ends at or after now.
 */
#include "platform/anim/CutScene.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace bl {

void CutScene::onEnabled() { m_startedAt = clock().gameTime; }

double CutScene::playingFor() const { return clock().gameTime - m_startedAt; }

CameraKey CutScene::cameraNow() const {
    if (cameraPath.empty()) return {};
    const auto t = static_cast<float>(playingFor());
    if (t <= cameraPath.front().time) return cameraPath.front();
    for (size_t i = 1; i < cameraPath.size(); ++i) {
        const CameraKey& a = cameraPath[i - 1];
        const CameraKey& b = cameraPath[i];
        if (t > b.time) continue;
        const float span = b.time - a.time;
        // Keys at 0 and 4 s sampled at 1 s: f is 0.25, eased to about 0.156.
        const float f = span > 0 ? (t - a.time) / span : 1.0f;
        // Eased, so the camera starts and stops gently between keys.
        const float e = f * f * (3 - 2 * f);
        return {t, glm::mix(a.position, b.position, e), glm::mix(a.lookAt, b.lookAt, e)};
    }
    return cameraPath.back();
}

}  // namespace bl
