#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Handle.h"

namespace bl {
class AudioSource;
class Engine;
class Object;
}  // namespace bl

namespace busline {

// Makes the scene's audio sources heard through SDL audio: each playing source is a voice
// mixed at its volume times the listener's; a new Play starts it from the top. The clips are
// made in code by name ("engine", "engine-start", "shine", "crash", "refuel", "city-music");
// the engine's pitch follows the revolutions of the bus it belongs to (or the player's). Without
// an audio device the game stays silent and goes on.
class SoundPlayer {
public:
    static constexpr int kRate = 22050;

    SoundPlayer();
    ~SoundPlayer();
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    bool open() const { return m_device != 0; }
    // After each frame: mixes enough sound to stay a little ahead of the device.
    void update(bl::Engine& engine);

    // The samples of a clip, mono in [-1, 1]; empty for a name it cannot make.
    static std::vector<float> synthesize(const std::string& clip);

private:
    struct Voice {
        bl::Handle<bl::AudioSource> source;
        int playCount = 0;
        double position = 0;  // in samples of the clip
        float pitch = 1;
        float gain = 0;
        bool seen = false;
    };
    void visit(bl::Object& object, float listener, const bl::Object* playerBus);
    const std::vector<float>& clip(const std::string& name);

    SDL_AudioDeviceID m_device = 0;
    std::map<std::string, std::vector<float>> m_clips;
    std::map<uint32_t, Voice> m_voices;  // by the source's slot
    std::vector<float> m_mix;
    std::vector<int16_t> m_out;
};

}  // namespace busline
