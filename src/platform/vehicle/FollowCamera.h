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
//
// Four views, `view` 0 to 3: the chase view above, a high view (`highHeight`, `highDistance`,
// `highPitch`), a cab view from the driver's seat at the front of the target's box collider, and
// a top-down view `topHeight` straight above the target, its heading up the screen, for parking.
// The chase and high views keep out of walls: a ray from above the target to the camera's
// place stops at the first solid collider, and the camera stands `clearance` short of it. A hit
// of the target's vehicle (its VehicleController's last contact) shakes the camera briefly.
class FollowCamera : public Component {
public:
    static constexpr int kViews = 4;

    ObjectHandle target;
    std::string targetTag = "Player";
    float height = 4.5f;
    float distance = 12;
    float pitch = 12;  // degrees down
    float smoothing = 4;
    int view = 0;  // 0 chase, 1 high, 2 cab, 3 top-down
    float highHeight = 26;
    float highDistance = 18;
    float highPitch = 52;
    float topHeight = 36;
    float clearance = 0.6f;     // metres kept from a wall
    float shakeMetres = 0.35f;  // at a hard hit
    float shakeSeconds = 0.45f;

    // Moves after everything else has moved this frame.
    void onLateFrame() override;
    // Jumps to its place behind the target at once (after a teleport or a scene start).
    void Snap();
    // On to the next view, round to the chase view after the top-down one.
    void NextView();

    static void describe(Table<FollowCamera>& t) {
        t.field("target", &FollowCamera::target)
            .field("targetTag", &FollowCamera::targetTag)
            .field("height", &FollowCamera::height)
            .field("distance", &FollowCamera::distance)
            .field("pitch", &FollowCamera::pitch)
            .field("smoothing", &FollowCamera::smoothing)
            .field("view", &FollowCamera::view)
            .field("highHeight", &FollowCamera::highHeight)
            .field("highDistance", &FollowCamera::highDistance)
            .field("highPitch", &FollowCamera::highPitch)
            .field("topHeight", &FollowCamera::topHeight)
            .field("clearance", &FollowCamera::clearance)
            .field("shakeMetres", &FollowCamera::shakeMetres)
            .field("shakeSeconds", &FollowCamera::shakeSeconds)
            .operation("Snap", &FollowCamera::Snap)
            .operation("NextView", &FollowCamera::NextView);
    }

private:
    Object* followed();
    // The place the camera keeps to in the cab view, in the target's frame.
    glm::vec3 cabSeat(const Object& t) const;
    // Where the way from `pivot` to `wanted` first meets a wall, less the clearance.
    glm::vec3 clear(const Object& t, glm::vec3 pivot, glm::vec3 wanted) const;
    glm::vec3 shake(const Object& t, glm::vec3 right, glm::vec3 up);

    ObjectHandle m_found;  // the tagged object, while no target is set
    glm::vec3 m_heading{0, 0, 1};
    bool m_placed = false;
    int m_placedView = 0;
};

}  // namespace bl
