#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace bl {

// A sound an object makes. The component keeps the books (playing, how often started); the
// front end's backend makes it heard, through AudioSystem, which knows every enabled source.
//
// A 2D source (spatialBlend 0) sounds the same wherever the listener is; a 3D one (1) is
// heard from where its object stands: full volume within minDistance, fading with distance to
// silence at maxDistance, panned by the listener's right. A music source plays on the music
// stream instead of an effect channel (one music at a time: the latest started).
class AudioSource : public Component {
public:
    std::string clip;  // a file of content/sounds/, named without its extension
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    // Starts playing each time the source becomes active and enabled.
    bool playOnAwake = false;
    float clipLength = 1;  // seconds; a sound that does not loop ends after it
    float spatialBlend = 0;
    float minDistance = 8;
    float maxDistance = 200;
    bool music = false;

    // Starts the clip from its beginning (again, when it was playing).
    void Play();
    // Plays the clip once more over whatever the source is playing.
    void PlayOneShot();
    // Plays another clip once over whatever the source is playing, at a share of its volume.
    void playShot(const std::string& shotClip, float volumeScale = 1);
    void Stop();
    bool isPlaying() const;
    // Plays and shots so far.
    int playCount() const { return m_playCount; }
    // Plays so far: a backend restarts its voice when this changes.
    int starts() const { return m_starts; }

    void onEnabled() override;
    void onDisabled() override;

    static void describe(Table<AudioSource>& t) {
        t.field("clip", &AudioSource::clip)
            .field("volume", &AudioSource::volume)
            .field("pitch", &AudioSource::pitch)
            .field("loop", &AudioSource::loop)
            .field("playOnAwake", &AudioSource::playOnAwake)
            .field("clipLength", &AudioSource::clipLength)
            .field("spatialBlend", &AudioSource::spatialBlend)
            .field("minDistance", &AudioSource::minDistance)
            .field("maxDistance", &AudioSource::maxDistance)
            .field("music", &AudioSource::music)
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
    int m_starts = 0;
    std::string m_lastShot;  // the clip of the latest shot
    double m_endsAt = 0;     // real time
};

}  // namespace bl
