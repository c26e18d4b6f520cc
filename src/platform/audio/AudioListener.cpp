/*
 * Keeps the audio system's list of listeners in step with this component being enabled and
 * disabled.
 */
#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"

namespace bl {

void AudioListener::onEnabled() { AudioSystem::of(engine()).join(*this); }

void AudioListener::onDisabled() {
    if (AudioSystem* audio = engine().system<AudioSystem>()) audio->leave(*this);
}

}  // namespace bl
