/*
 * Each entry of the player flips the group's own active flag, so a second pass undoes the first.
 */
#include "rules/StreetPeopleTrigger.h"

#include "state/SceneVocabulary.h"

namespace busline {

void StreetPeopleTrigger::onTriggerEntered(bl::Object& other) {
    if (!other.compareTag(SceneVocabulary::PlayerTag)) return;
    if (bl::Object* people = walkPeople.get()) people->setActive(!people->activeSelf());
}

}  // namespace busline
