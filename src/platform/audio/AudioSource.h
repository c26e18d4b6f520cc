#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace bl {

// A sound an object makes. Playing is bookkeeping here; the desktop front end makes it heard.
class AudioSource : public Component {
public:
    std::string clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool playOnAwake = false;
    float clipLength = 1;  // seconds; a sound that does not loop ends after it

    void Play();
    void PlayOneShot();
    // Plays another clip once over whatever the source is playing.
    void playShot(const std::string& shotClip);
    void Stop();
    bool isPlaying() const;
    int playCount() const { return m_playCount; }

    void onEnabled() override;
    void onDisabled() override;

    static void describe(Table<AudioSource>& t) {
        t.field("clip", &AudioSource::clip)
            .field("volume", &AudioSource::volume)
            .field("pitch", &AudioSource::pitch)
            .field("loop", &AudioSource::loop)
            .field("playOnAwake", &AudioSource::playOnAwake)
            .field("clipLength", &AudioSource::clipLength)
            .field("playing", &AudioSource::m_playing)
            .field("playCount", &AudioSource::m_playCount)
            .field("lastShot", &AudioSource::m_lastShot)
            .operation("Play", &AudioSource::Play)
            .operation("PlayOneShot", &AudioSource::PlayOneShot)
            .operation("Stop", &AudioSource::Stop);
    }

private:
    bool m_playing = false;
    int m_playCount = 0;
    std::string m_lastShot;
    double m_endsAt = 0;  // real time
    bool m_awoken = false;
};

}  // namespace bl
