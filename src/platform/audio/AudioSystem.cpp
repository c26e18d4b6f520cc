/*
 * Holds the enabled sources and listeners and the shots of the current frame. Components join and
 * leave as they are enabled and disabled, shots pile up during the frame, and afterFrame shows
 * everything to the backend before dropping the shots. The lists hold handles, so an entry whose
 * component has died reads empty and is skipped or swept out.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"

namespace bl {

AudioSystem& AudioSystem::of(Engine& engine) { return engine.need<AudioSystem>(); }

void AudioSystem::join(AudioSource& source) {
    Handle<AudioSource> h(&source);
    if (std::find(m_sources.begin(), m_sources.end(), h) == m_sources.end()) m_sources.push_back(h);
}

void AudioSystem::leave(AudioSource& source) {
    Handle<AudioSource> h(&source);
    std::erase_if(m_sources, [&](const Handle<AudioSource>& s) { return s == h || !s; });
}

void AudioSystem::join(AudioListener& listener) {
    Handle<AudioListener> h(&listener);
    if (std::find(m_listeners.begin(), m_listeners.end(), h) == m_listeners.end())
        m_listeners.push_back(h);
}

void AudioSystem::leave(AudioListener& listener) {
    Handle<AudioListener> h(&listener);
    std::erase_if(m_listeners, [&](const Handle<AudioListener>& l) { return l == h || !l; });
}

// Listeners are tried in the order they joined, so one that is disabled and enabled again goes
// behind the others.
std::optional<ListenerPose> AudioSystem::listener() const {
    for (const Handle<AudioListener>& h : m_listeners) {
        if (const AudioListener* l = h.get(); l && l->activeAndEnabled()) {
            const Object& o = l->object();
            return ListenerPose{o.position(), o.right()};
        }
    }
    return std::nullopt;
}

void AudioSystem::shot(AudioSource& source, const std::string& clip, float volumeScale) {
    // A backend takes the shots each frame; without one only a frame's worth is kept.
    m_shots.push_back({Handle<AudioSource>(&source), clip, volumeScale});
}

void AudioSystem::afterFrame() {
    std::erase_if(m_sources, [](const Handle<AudioSource>& s) { return !s; });
    // The mix comes before the clear, or the backend would never see the frame's shots.
    if (m_backend) m_backend->mix(*this);
    m_shots.clear();
}

}  // namespace bl
