/*
 * Passes trigger entry and exit to one routine that switches a list of animators on or off.
 * onCreate has to run first, since it records whether there is a list at all.
 */
#include "rules/TriggerSelfAnimators.h"

#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/physics/BoxCollider.h"

namespace busline {

void TriggerSelfAnimators::onCreate() {
    // Recorded once; animators added later do not change it.
    hasAnimators = !animators.empty();
    if (!hasAnimators) log().warning("No Animators assigned on " + object().name());
    if (auto* box = object().get<bl::BoxCollider>()) box->setTrigger(true);
}

void TriggerSelfAnimators::onTriggerEntered(bl::Object& other) { switchAll(other, true); }

void TriggerSelfAnimators::onTriggerLeft(bl::Object& other) { switchAll(other, false); }

void TriggerSelfAnimators::switchAll(const bl::Object& other, bool on) {
    if (!hasAnimators || other.tag() != triggerTag) return;
    for (const auto& a : animators) {
        // An empty entry is skipped so that the others still switch.
        if (!a) continue;
        if (useEnableDisable)
            a->setEnabled(on);
        else
            a->setBool(animationParameter, on);
    }
}

}  // namespace busline
