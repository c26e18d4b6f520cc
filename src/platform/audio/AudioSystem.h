#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/audio/AudioPlacement.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/Handle.h"

namespace bl {

class AudioListener;
class AudioSource;
class AudioSystem;
class Engine;

// A clip a source played once over its own sound, waiting for the backend.
struct AudioShot {
    Handle<AudioSource> source;
    std::string clip;
    float volumeScale = 1;
};

// What makes the sources heard (the desktop's mixer). Without one the game is silent and its
// sources keep their books all the same.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // At the end of each frame: the sources as they stand and the shots fired this frame.
    virtual void mix(AudioSystem& audio) = 0;
};

// What every sound passes through: the listener's volume, the same for the whole game, and
// where the listener stands. It knows every enabled source and hands them to the backend.
class AudioSystem : public EngineSystem {
public:
    explicit AudioSystem(Engine&) {}

    float listenerVolume() const { return m_listenerVolume; }
    void setListenerVolume(float volume) { m_listenerVolume = volume < 0 ? 0 : volume; }

    static AudioSystem& of(Engine& engine);

    void join(AudioSource& source);
    void leave(AudioSource& source);
    // The enabled sources (some may have died since; their handles read empty).
    const std::vector<Handle<AudioSource>>& sources() const { return m_sources; }

    void join(AudioListener& listener);
    void leave(AudioListener& listener);
    // Where the first enabled listener stands; none when the scene has no listener, and then
    // every source sounds as a 2D one.
    std::optional<ListenerPose> listener() const;

    void shot(AudioSource& source, const std::string& clip, float volumeScale);
    const std::vector<AudioShot>& shots() const { return m_shots; }

    // The backend is the front end's; it detaches itself before it goes.
    void setBackend(AudioBackend* backend) { m_backend = backend; }

    // Hands the frame's sound to the backend, then forgets the shots.
    void afterFrame() override;

private:
    float m_listenerVolume = 1;
    std::vector<Handle<AudioSource>> m_sources;
    std::vector<Handle<AudioListener>> m_listeners;
    std::vector<AudioShot> m_shots;
    AudioBackend* m_backend = nullptr;
};

}  // namespace bl
