#pragma once

#include <SDL_mixer.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Handle.h"

namespace bl {
class AudioSource;
class Engine;
}  // namespace bl

namespace busline {

// Makes the scene's audio sources heard through SDL2_mixer. Each playing source is a voice on
// an effect channel, a new Play starts it again from the top, a shot takes a channel of its
// own; music sources play on the mixer's music stream. Volume is the source's times the
// listener's, placed by distance and side for 3D sources; a channel effect resamples the clip
// by the pitch as it plays, so the engine's loops follow the revolutions, and sets its volume
// without the mixer's coarse steps. A limiter on the whole mix keeps loud moments from clipping.
// Clips are the files of content/sounds/ (OGG or WAV) named by the source's clip; a missing one is
// reported once and stays silent. Without an audio device the game stays silent and goes on.
//
// The device opens on a worker thread, so the first frame does not wait for SDL to probe for
// sound hardware (a tenth of a second on a machine that has none). Until the worker is done the
// main thread touches neither SDL's audio nor the mixer, and the game's sources only keep their
// books. What was asked for meanwhile is settled at the first frame after the device opens:
// music and looping sounds still playing are queued, heard from then on (the menu's tune starts
// as soon as it can); one-shot clips and shots are dropped, since a click or a chime heard late
// would sound wrong. SDL's counts of its started parts are not guarded against two threads, so
// the player is made once the window's SDL is up, and goes before it is shut: the main thread
// starts or stops nothing of SDL while the worker runs.
class SoundPlayer : public bl::AudioBackend {
public:
    static constexpr int kRate = 44100;
    static constexpr int kChannels = 32;

    enum class Device { opening, open, failed };

    SoundPlayer(bl::Engine& engine, std::filesystem::path content, std::ostream& err);
    ~SoundPlayer() override;
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    // The device as the game's frames have seen it: it counts as open from the first mix after
    // the worker opened it.
    Device device() const { return m_seen; }
    bool open() const { return m_seen == Device::open; }
    void mix(bl::AudioSystem& audio) override;
    // Sample frames handed to the device since it opened.
    uint64_t framesMixed() const { return m_frames.load(std::memory_order_relaxed); }
    // A sample of the mix, made at half level, as it is heard: at full level, with what would
    // clip bent smoothly under full scale.
    static int16_t limit(int16_t mixed);
    // A clip as it is played: the mixer's conversion of its file to the device's format,
    // 16 bits at the device's rate, kept as one channel when the two converted ones are the
    // same (as from every mono file), as two otherwise.
    struct Clip {
        std::vector<int16_t> samples;
        int channels = 2;
        size_t frames() const { return samples.size() / static_cast<size_t>(channels); }
    };
    // A clip's file read for playing; null, with the mixer's reason, when it cannot be read.
    // The device must be open.
    static std::unique_ptr<Clip> loadClip(const char* path);

private:
    // What the resampling effect of a channel reads; the audio thread alone touches position
    // while the channel plays.
    struct Channel {
        const int16_t* data = nullptr;  // the clip's samples
        size_t channels = 2;
        size_t frames = 0;
        double position = 0;
        bool loop = false;
        std::atomic<float> pitch{1};
        std::atomic<float> gain{0};  // the source's volume as heard, placed
        std::atomic<bool> done{false};
    };
    struct Voice {
        bl::Handle<bl::AudioSource> source;
        int starts = 0;
        int channel = -1;
    };

    // The clip's sound from the cache, read on first use; null, and reported once, when it
    // cannot be had.
    template <class Sound, class Load>
    const Sound& loaded(std::map<std::string, Sound>& cache, const std::string& clip, Load load);
    const Clip* clip(const std::string& name);
    Mix_Music* musicFile(const std::string& clip);
    std::optional<std::filesystem::path> file(const std::string& clip);
    // On the worker: SDL's audio, the device and the mixer's channels.
    void openDevice();
    void joinOpener();
    // At the first mix after the device opened: the one-shot sources still sounding in their
    // books count as heard, so only what is asked for from now on starts.
    void forgetClipsAskedBefore(bl::AudioSystem& audio);
    int start(const Clip* clip, float pitch, bool loop);
    void halt(int channel);
    void place(int channel, const bl::AudioSource& source, float volumeScale,
               const std::optional<bl::ListenerPose>& listener, float listenerVolume);
    void voices(bl::AudioSystem& audio, const std::optional<bl::ListenerPose>& listener);
    void shots(bl::AudioSystem& audio, const std::optional<bl::ListenerPose>& listener);
    void music(bl::AudioSystem& audio);

    static void resample(int channel, void* stream, int length, void* state);
    static void postMix(void* player, Uint8* stream, int length);

    bl::Engine& m_engine;
    std::filesystem::path m_content;
    std::ostream& m_err;
    std::atomic<Device> m_device{Device::opening};  // written by the worker, once
    std::string m_failure;                          // the worker's reason, before it says failed
    // An SDL thread, not a std::thread: SDL frees what it keeps per thread (its error text)
    // only for threads it started itself.
    SDL_Thread* m_opener = nullptr;
    Device m_seen = Device::opening;
    bool m_paused = false;
    std::map<std::string, std::unique_ptr<Clip>> m_clips;  // null: the clip cannot be had
    std::array<int16_t, 2 * 4096> m_silence{};             // the carrier's stereo frames
    Mix_Chunk* m_carrier = nullptr;
    std::map<std::string, Mix_Music*> m_musics;
    std::array<Channel, kChannels> m_channels;
    std::array<bool, kChannels> m_busy{};
    std::map<uint32_t, Voice> m_voices;  // by the source's slot
    std::vector<int> m_shotChannels;
    bl::Handle<bl::AudioSource> m_musicSource;
    int m_musicStarts = 0;
    std::map<uint32_t, int> m_musicSeen;  // the starts of each playing music source
    std::string m_musicClip;
    std::optional<double> m_musicOrphanedAt;  // when the tune heard lost its source
    std::atomic<uint64_t> m_frames{0};
};

}  // namespace busline
