/*
 * Keeps a source's playing state by predicting on the real-time clock when its sound ends; nothing
 * is reported back by the backend. Enabling joins the audio system before any automatic play.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"

namespace bl {

void AudioSource::Play() {
    m_playing = true;
    ++m_playCount;
    ++m_starts;
    m_endsAt = clock().realTime + clipLength / std::max(pitch, 0.01f);
}

void AudioSource::PlayOneShot() { playShot(clip); }

void AudioSource::playShot(const std::string& shotClip, float volumeScale) {
    // Counted even when nothing is heard. m_starts stays as it is, so a shot does not restart the
    // backend's voice.
    ++m_playCount;
    if (shotClip.empty()) return;
    m_lastShot = shotClip;
    if (!activeAndEnabled()) return;
    AudioSystem::of(engine()).shot(*this, shotClip, volumeScale);
    // The books count the source as busy for the shot's length, as for a play.
    if (!m_playing || !loop) {
        m_playing = true;
        // The end only moves later, so a shot cannot shorten a running play. The length is this
        // source's clipLength, whichever clip the shot names.
        m_endsAt = std::max(m_endsAt, clock().realTime + clipLength / std::max(pitch, 0.01f));
    }
}

void AudioSource::Stop() { m_playing = false; }

bool AudioSource::isPlaying() const {
    return m_playing && activeAndEnabled() && (loop || clock().realTime < m_endsAt);
}

void AudioSource::onEnabled() {
    AudioSystem::of(engine()).join(*this);
    if (playOnAwake) Play();
}

void AudioSource::onDisabled() {
    m_playing = false;
    if (AudioSystem* audio = engine().system<AudioSystem>()) audio->leave(*this);
}

}  // namespace bl
