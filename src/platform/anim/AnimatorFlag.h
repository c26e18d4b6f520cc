#pragma once

#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Reflection.h"

namespace bl {

// Holds a boolean of other objects' animators while its own object is active: `value` from
// the moment it is enabled, the opposite once it is disabled. A cut-scene that keeps a bus's
// doors open while it plays. Animators that are gone are skipped.
class AnimatorFlag : public Component {
public:
    std::vector<Handle<Animator>> animators;
    std::string parameter;
    bool value = true;

    void onEnabled() override;
    void onDisabled() override;

    static void describe(Table<AnimatorFlag>& t) {
        t.field("animators", &AnimatorFlag::animators)
            .field("parameter", &AnimatorFlag::parameter)
            .field("value", &AnimatorFlag::value);
    }

private:
    void set(bool on);
};

}  // namespace bl
