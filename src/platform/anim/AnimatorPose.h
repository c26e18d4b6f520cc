#pragma once

#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/anim/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Reflection.h"

namespace bl {

// Shows an animator's state on its object: the object eases between the pose it was placed in
// ("off") and that pose moved and turned ("on"), and may spin while on. What counts as on is
// the boolean `parameter`, or the last of the triggers `onTrigger` and `offTrigger` that
// fired, or, with `whileEnabled`, the animator component being enabled. A barrier arm that
// rises, a gate wing that swings, a door that slides, a flag that turns.
class AnimatorPose : public Component {
public:
    Handle<Animator> animator;
    std::string parameter;
    std::string onTrigger;
    std::string offTrigger;
    bool whileEnabled = false;
    glm::vec3 onOffset{0.0f};    // local position change when on
    glm::vec3 onRotation{0.0f};  // local rotation when on, Euler degrees on top of the rest
    glm::vec3 spin{0.0f};        // degrees per second about the local axes while on
    float seconds = 1;           // to move all the way from one pose to the other

    // The object is first active: its pose now is the rest pose.
    void onCreate() override;
    void onFrame() override;

    // How far towards the on pose, from 0 to 1.
    float amount() const { return m_amount; }
    // Whether the animator read as on at the last frame.
    bool on() const { return m_on; }

    static void describe(Table<AnimatorPose>& t) {
        t.field("animator", &AnimatorPose::animator)
            .field("parameter", &AnimatorPose::parameter)
            .field("onTrigger", &AnimatorPose::onTrigger)
            .field("offTrigger", &AnimatorPose::offTrigger)
            .field("whileEnabled", &AnimatorPose::whileEnabled)
            .field("onOffset", &AnimatorPose::onOffset)
            .field("onRotation", &AnimatorPose::onRotation)
            .field("spin", &AnimatorPose::spin)
            .field("seconds", &AnimatorPose::seconds);
    }

private:
    bool readState();
    bool latched();

    glm::vec3 m_restPosition{0.0f};
    glm::quat m_restRotation{1, 0, 0, 0};
    glm::vec3 m_spun{0.0f};
    float m_amount = 0;
    bool m_on = false;
    // Trigger counts last seen, and which of the two fired last.
    int m_onSeen = 0;
    int m_offSeen = 0;
    bool m_latch = false;
};

}  // namespace bl
