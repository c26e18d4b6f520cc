#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace bl {

void AudioSource::Play() {
    m_playing = true;
    ++m_playCount;
    m_endsAt = clock().realTime + clipLength / std::max(pitch, 0.01f);
}

void AudioSource::PlayOneShot() { Play(); }

void AudioSource::playShot(const std::string& shotClip) {
    if (shotClip.empty()) return;
    ++m_playCount;
    m_lastShot = shotClip;
}

void AudioSource::Stop() { m_playing = false; }

bool AudioSource::isPlaying() const {
    return m_playing && activeAndEnabled() && (loop || clock().realTime < m_endsAt);
}

void AudioSource::onEnabled() {
    if (playOnAwake && !m_awoken) Play();
    m_awoken = true;
}

void AudioSource::onDisabled() { m_playing = false; }

}  // namespace bl
