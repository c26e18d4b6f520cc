/*
 * Sets the animator's two booleans to opposite values on each entry and exit of the player, the
 * new direction first; other objects and an unset animator change nothing.
 */
#include "rules/GateUpDown.h"

#include "platform/anim/Animator.h"
#include "platform/core/Object.h"
#include "state/SceneVocabulary.h"

namespace busline {

void GateUpDown::onTriggerEntered(bl::Object& other) {
    if (other.tag() != SceneVocabulary::PlayerTag || !animator) return;
    animator->setBool("up", true);
    animator->setBool("down", false);
}

void GateUpDown::onTriggerLeft(bl::Object& other) {
    if (other.tag() != SceneVocabulary::PlayerTag || !animator) return;
    animator->setBool("down", true);
    animator->setBool("up", false);
}

}  // namespace busline
