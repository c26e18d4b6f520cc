#pragma once

#include <glm/glm.hpp>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Reflection.h"

namespace bl {

// Keeps its object behind and above a target, looking along the target's heading and tilted
// down by `pitch`. It eases towards that place; smoothing is how quickly (per second), 0 snaps.
// Without a target it follows the first active object carrying `targetTag`, so a level can
// choose its bus at run time and the camera finds it.
class FollowCamera : public Component {
public:
    ObjectHandle target;
    std::string targetTag = "Player";
    float height = 4.5f;
    float distance = 12;
    float pitch = 12;  // degrees down
    float smoothing = 4;

    // Moves after everything else has moved this frame.
    void onLateFrame() override;
    // Jumps to its place behind the target at once (after a teleport or a scene start).
    void Snap();

    static void describe(Table<FollowCamera>& t) {
        t.field("target", &FollowCamera::target)
            .field("targetTag", &FollowCamera::targetTag)
            .field("height", &FollowCamera::height)
            .field("distance", &FollowCamera::distance)
            .field("pitch", &FollowCamera::pitch)
            .field("smoothing", &FollowCamera::smoothing)
            .operation("Snap", &FollowCamera::Snap);
    }

private:
    Object* followed();

    ObjectHandle m_found;  // the tagged object, while no target is set
    glm::vec3 m_heading{0, 0, 1};
    bool m_placed = false;
};

}  // namespace bl
