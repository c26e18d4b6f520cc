/*
 * Fires the animator's "Open" and "Close" triggers when an object with the player's tag enters and
 * leaves; for other objects or an unset animator it does nothing.
 */
#include "rules/GateTrigger.h"

#include "platform/anim/Animator.h"
#include "platform/core/Object.h"
#include "state/SceneVocabulary.h"

namespace busline {

void GateTrigger::onTriggerEntered(bl::Object& other) {
    if (other.tag() == SceneVocabulary::PlayerTag && gateAnimator) gateAnimator->setTrigger("Open");
}

void GateTrigger::onTriggerLeft(bl::Object& other) {
    if (other.tag() == SceneVocabulary::PlayerTag && gateAnimator)
        gateAnimator->setTrigger("Close");
}

}  // namespace busline
