#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace bl {

// One key of a cut-scene's camera path: where the camera is and what it looks at, at a time
// from the start of the scene.
struct CameraKey {
    static constexpr const char* recordName = "CameraKey";
    float time = 0;
    glm::vec3 position{0.0f};
    glm::vec3 lookAt{0.0f};

    static void describe(Table<CameraKey>& t) {
        t.field("time", &CameraKey::time)
            .field("position", &CameraKey::position)
            .field("lookAt", &CameraKey::lookAt);
    }
};

// A scripted shot: while its object is active the camera follows the path and the caption is
// shown. The game decides how long it stays active; the path holds its last key after that.
class CutScene : public Component {
public:
    std::string caption;
    std::vector<CameraKey> cameraPath;

    // The camera at this moment of the scene (game seconds since it became active).
    CameraKey cameraNow() const;
    double playingFor() const;

    void onEnabled() override;

    static void describe(Table<CutScene>& t) {
        t.field("caption", &CutScene::caption).field("cameraPath", &CutScene::cameraPath);
    }

private:
    double m_startedAt = 0;
};

}  // namespace bl
