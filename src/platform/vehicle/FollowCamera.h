#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Reflection.h"

namespace bl {

// Keeps its object behind and above a target, looking along the target's heading and tilted
// down by `pitch`. It eases towards that place; smoothing is how quickly (per second), 0 snaps.
class FollowCamera : public Component {
public:
    ObjectHandle target;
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
            .field("height", &FollowCamera::height)
            .field("distance", &FollowCamera::distance)
            .field("pitch", &FollowCamera::pitch)
            .field("smoothing", &FollowCamera::smoothing)
            .operation("Snap", &FollowCamera::Snap);
    }

private:
    glm::vec3 m_heading{0, 0, 1};
    bool m_placed = false;
};

}  // namespace bl
