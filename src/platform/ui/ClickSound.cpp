/*
 * Plays the linked audio source once, or does nothing when the handle is empty.
 */
#include "platform/ui/ClickSound.h"

#include "platform/audio/AudioSource.h"

namespace bl {

void ClickSound::describe(Table<ClickSound>& t) { t.field("source", &ClickSound::source); }

void ClickSound::play() {
    if (AudioSource* s = source.get()) s->PlayOneShot();
}

}  // namespace bl
