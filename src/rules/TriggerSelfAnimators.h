#pragma once

#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Reflection.h"

namespace busline {

// Switches a list of animators on while an object with the chosen tag is inside its trigger:
// by enabling the animator components, or by setting one of their booleans.
class TriggerSelfAnimators : public bl::Component {
public:
    std::string triggerTag = "Player";
    bool useEnableDisable = true;
    std::string animationParameter = "IsActive";
    std::vector<bl::Handle<bl::Animator>> animators;

    // The object is first active; its collider becomes the trigger that switches the list.
    void onCreate() override;
    void onTriggerEntered(bl::Object& other) override;
    void onTriggerLeft(bl::Object& other) override;

    static void describe(bl::Table<TriggerSelfAnimators>& t) {
        t.field("triggerTag", &TriggerSelfAnimators::triggerTag)
            .field("useEnableDisable", &TriggerSelfAnimators::useEnableDisable)
            .field("animationParameter", &TriggerSelfAnimators::animationParameter)
            .field("animators", &TriggerSelfAnimators::animators)
            .field("hasAnimators", &TriggerSelfAnimators::hasAnimators);
    }

private:
    void switchAll(const bl::Object& other, bool on);

    bool hasAnimators = false;
};

}  // namespace busline
