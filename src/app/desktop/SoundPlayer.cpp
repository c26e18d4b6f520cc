#include "app/desktop/SoundPlayer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ostream>
#include <utility>

#include "app/desktop/SoundFileCheck.h"
#include "platform/audio/AudioPlacement.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/scene/ContentPath.h"

namespace busline {

namespace {

constexpr int kFrameBytes = 2 * static_cast<int>(sizeof(int16_t));  // stereo, 16 bits
// Everything is mixed at half level, so a crash over the engine at full throttle sums without
// clipping; the post-mix limiter brings the level back and rounds off what would clip.
constexpr float kHeadroom = 0.5f;
constexpr float kKnee = 0.8f;  // of full scale: above it the limiter bends the level down
// Real seconds a tune plays on without a source, waiting for the next scene's.
constexpr double kMusicGrace = 0.5;

// Turns a share into the 0 to 255 that Mix_SetPanning takes; the clamp lets callers pass more than
// 1, as 1 + pan does.
Uint8 level(float share) {
    return static_cast<Uint8>(std::lround(std::clamp(share, 0.0f, 1.0f) * 255));
}

}  // namespace

SoundPlayer::SoundPlayer(bl::Engine& engine, std::filesystem::path content, std::ostream& err)
    : m_engine(engine), m_content(std::move(content)), m_err(err) {
    bl::AudioSystem::of(m_engine).setBackend(this);
    m_opener = SDL_CreateThread(
        [](void* player) {
            static_cast<SoundPlayer*>(player)->openDevice();
            return 0;
        },
        "sound-device", this);
    if (!m_opener) {
        m_failure = SDL_GetError();
        m_device.store(Device::failed, std::memory_order_release);
    }
}

void SoundPlayer::joinOpener() {
    if (m_opener) SDL_WaitThread(m_opener, nullptr);
    m_opener = nullptr;
}

void SoundPlayer::openDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        m_failure = SDL_GetError();
        m_device.store(Device::failed, std::memory_order_release);
        return;
    }
    // The exact format is asked for: the resampling effect reads the clips as 16-bit stereo.
    if (Mix_OpenAudioDevice(kRate, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
        m_failure = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        m_device.store(Device::failed, std::memory_order_release);
        return;
    }
    Mix_AllocateChannels(kChannels);
    Mix_SetPostMix(&SoundPlayer::postMix, this);
    m_device.store(Device::open, std::memory_order_release);
}

SoundPlayer::~SoundPlayer() {
    joinOpener();
    bl::AudioSystem::of(m_engine).setBackend(nullptr);
    if (m_device.load(std::memory_order_acquire) != Device::open) return;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    Mix_SetPostMix(nullptr, nullptr);
    if (m_carrier) Mix_FreeChunk(m_carrier);
    for (auto& [name, m] : m_musics)
        if (m) Mix_FreeMusic(m);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Doubles the sample to undo kHeadroom, then bends what lies above 0.8 of full scale. A mixed
// 10000 comes out as 20000, below the bend at about 26214; a mixed 32767 doubles to 65534, six
// times the remaining room above the bend, and comes out near 31831. The result therefore fits 16
// bits.
int16_t SoundPlayer::limit(int16_t mixed) {
    constexpr float kFull = 32767;
    constexpr float kBend = kFull * kKnee;
    constexpr float kRoom = kFull - kBend;
    const float x = static_cast<float>(mixed) / kHeadroom;
    float a = std::abs(x);
    if (a > kBend) {
        // Rises ever more slowly towards full scale, which it never reaches.
        const float over = (a - kBend) / kRoom;
        a = kBend + kRoom * over / (1 + over);
    }
    return static_cast<int16_t>(std::lround(std::copysign(a, x)));
}

// Runs on the audio thread after channels and music are summed. The length is in bytes, so it is
// divided by the sample size for the loop and by the frame size for the counter, which needs no
// ordering with other data.
void SoundPlayer::postMix(void* player, Uint8* stream, int length) {
    auto* samples = reinterpret_cast<int16_t*>(stream);
    for (int i = 0; i < length / static_cast<int>(sizeof(int16_t)); ++i)
        samples[i] = limit(samples[i]);
    static_cast<SoundPlayer*>(player)->m_frames.fetch_add(
        static_cast<uint64_t>(length / kFrameBytes), std::memory_order_relaxed);
}

void SoundPlayer::resample(int /*channel*/, void* stream, int length, void* state) {
    Channel& c = *static_cast<Channel*>(state);
    auto* out = static_cast<int16_t*>(stream);
    const auto frames = static_cast<size_t>(length / kFrameBytes);
    const double step = std::max(c.pitch.load(std::memory_order_relaxed), 0.05f);
    const double gain = c.gain.load(std::memory_order_relaxed);
    for (size_t i = 0; i < frames; ++i) {
        if (c.position >= static_cast<double>(c.frames)) {
            if (c.loop && c.frames > 0) {
                c.position = std::fmod(c.position, static_cast<double>(c.frames));
            } else {
                out[2 * i] = out[2 * i + 1] = 0;
                c.done.store(true, std::memory_order_relaxed);
                continue;
            }
        }
        const auto a = static_cast<size_t>(c.position);
        const double f = c.position - static_cast<double>(a);
        size_t b = a + 1;
        if (b >= c.frames) b = c.loop ? 0 : a;
        const size_t n = c.channels;
        for (size_t side = 0; side < 2; ++side) {
            const size_t k = n == 2 ? side : 0;  // a one-channel clip is heard on both sides
            const double s = c.data[n * a + k] * (1 - f) + c.data[n * b + k] * f;
            out[2 * i + side] = static_cast<int16_t>(s * gain);
        }
        c.position += step;
    }
}

// Tries OGG before WAV and reports the first reason it was given, normally the one for the OGG
// file.
std::optional<std::filesystem::path> SoundPlayer::file(const std::string& clip) {
    bl::ContentPath content(m_content);
    std::string why;
    for (const char* ext : {".ogg", ".wav"}) {
        std::string ignored;
        if (auto p = content.resolve("sounds/" + clip + ext, ignored)) return p;
        if (why.empty()) why = ignored;
    }
    m_err << "busline: no sound file for the clip '" << clip << "' in " << m_content.string()
          << "/sounds (" << why << ")\n";
    return std::nullopt;
}

template <class Sound, class Load>
const Sound& SoundPlayer::loaded(std::map<std::string, Sound>& cache, const std::string& clip,
                                 Load load) {
    auto it = cache.find(clip);
    if (it != cache.end()) return it->second;
    Sound sound{};
    if (auto path = file(clip)) {
        // The mixer trusts a file's header, so a damaged one is refused before it gets there.
        if (std::string why = SoundFileCheck::problemOfFile(*path); !why.empty()) {
            m_err << "busline: the sound " << path->string() << " is not played: " << why << '\n';
        } else {
            sound = load(path->c_str());
            if (!sound)
                m_err << "busline: cannot read " << path->string() << ": " << Mix_GetError()
                      << '\n';
        }
    }
    return cache.emplace(clip, std::move(sound)).first->second;
}

std::unique_ptr<SoundPlayer::Clip> SoundPlayer::loadClip(const char* path) {
    Mix_Chunk* chunk = Mix_LoadWAV(path);
    if (!chunk) return nullptr;
    const size_t frames = chunk->alen / kFrameBytes;
    std::vector<int16_t> stereo(frames * 2);
    std::memcpy(stereo.data(), chunk->abuf, stereo.size() * sizeof(int16_t));
    // The mixer's converted clip goes as soon as its samples are copied out, and with it the
    // room its conversion took: the mixer keeps the whole working buffer, sixteen times the
    // bytes of a 22 kHz mono file, of which the clip fills a quarter.
    Mix_FreeChunk(chunk);
    auto clip = std::make_unique<Clip>();
    bool same = true;
    for (size_t i = 0; i < frames && same; ++i)
        same = stereo[2 * i] == stereo[2 * i + 1];
    if (!same) {
        clip->samples = std::move(stereo);
        return clip;
    }
    clip->channels = 1;
    clip->samples.resize(frames);
    for (size_t i = 0; i < frames; ++i)
        clip->samples[i] = stereo[2 * i];
    return clip;
}

const SoundPlayer::Clip* SoundPlayer::clip(const std::string& name) {
    return loaded(m_clips, name, &SoundPlayer::loadClip).get();
}

Mix_Music* SoundPlayer::musicFile(const std::string& clip) {
    return loaded(m_musics, clip, [](const char* path) { return Mix_LoadMUS(path); });
}

int SoundPlayer::start(const Clip* clip, float pitch, bool loop) {
    if (!clip || clip->frames() == 0) return -1;
    // Every channel plays one silent chunk, looping, which the effect replaces with the clip.
    if (!m_carrier)
        m_carrier = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(m_silence.data()),
                                      static_cast<Uint32>(m_silence.size() * sizeof(int16_t)));
    if (!m_carrier) return -1;
    auto free = std::find(m_busy.begin(), m_busy.end(), false);
    if (free == m_busy.end()) return -1;  // every channel taken: this sound is dropped
    const int channel = static_cast<int>(free - m_busy.begin());
    Mix_HaltChannel(channel);
    Mix_UnregisterAllEffects(channel);
    Channel& state = m_channels[static_cast<size_t>(channel)];
    state.data = clip->samples.data();
    state.channels = static_cast<size_t>(clip->channels);
    state.frames = clip->frames();
    state.position = 0;
    state.loop = loop;
    state.pitch.store(pitch);
    state.gain.store(0);
    state.done.store(false);
    // The carrier loops under the effect, which decides what is heard and when it ends.
    Mix_RegisterEffect(channel, &SoundPlayer::resample, nullptr, &state);
    Mix_Volume(channel, MIX_MAX_VOLUME);
    if (Mix_PlayChannel(channel, m_carrier, -1) < 0) {
        Mix_UnregisterAllEffects(channel);
        return -1;
    }
    m_busy[static_cast<size_t>(channel)] = true;
    return channel;
}

// Takes -1 for a voice that has no channel, so callers need not check.
void SoundPlayer::halt(int channel) {
    if (channel < 0) return;
    Mix_HaltChannel(channel);
    Mix_UnregisterAllEffects(channel);
    m_busy[static_cast<size_t>(channel)] = false;
}

// Needs a valid channel. Volume 0.8 at scale 1, a listener at 0.5 and a distance gain of 0.5 make
// 0.2, stored as 0.1 after the headroom. A pan of 0.5 gives the left side 128 and the right side
// 255.
void SoundPlayer::place(int channel, const bl::AudioSource& source, float volumeScale,
                        const std::optional<bl::ListenerPose>& listener, float listenerVolume) {
    bl::AudioPlacement p =
        bl::placeSound(listener, source.object().position(),
                       {source.spatialBlend, source.minDistance, source.maxDistance});
    const float gain =
        std::clamp(source.volume * volumeScale, 0.0f, 1.0f) * listenerVolume * p.gain;
    m_channels[static_cast<size_t>(channel)].gain.store(std::clamp(gain, 0.0f, 1.0f) * kHeadroom);
    // Balance: the far side fades, the near side keeps its level.
    Mix_SetPanning(channel, level(1 - p.pan), level(1 + p.pan));
    m_channels[static_cast<size_t>(channel)].pitch.store(std::max(source.pitch, 0.05f));
}

void SoundPlayer::voices(bl::AudioSystem& audio, const std::optional<bl::ListenerPose>& listener) {
    std::map<uint32_t, Voice> kept;
    for (const bl::Handle<bl::AudioSource>& h : audio.sources()) {
        bl::AudioSource* source = h.get();
        if (!source || source->music || !source->isPlaying()) continue;
        auto it = m_voices.find(source->slot());
        Voice v;
        if (it != m_voices.end() && it->second.source == h) {
            v = it->second;
            m_voices.erase(it);
            if (v.starts != source->starts()) {
                halt(v.channel);
                v.channel = start(clip(source->clip), source->pitch, source->loop);
                v.starts = source->starts();
            }
        } else if (source->starts() > 0) {
            v = Voice{h, source->starts(), start(clip(source->clip), source->pitch, source->loop)};
        } else {
            continue;  // only shots have made it busy
        }
        if (v.channel >= 0 && m_channels[static_cast<size_t>(v.channel)].done.load()) {
            halt(v.channel);
            v.channel = -1;
        }
        if (v.channel >= 0) place(v.channel, *source, 1, listener, audio.listenerVolume());
        kept.emplace(source->slot(), v);
    }
    // Sources that stopped, went away or were disabled fall silent.
    for (auto& [slot, v] : m_voices)
        halt(v.channel);
    m_voices = std::move(kept);
}

void SoundPlayer::shots(bl::AudioSystem& audio, const std::optional<bl::ListenerPose>& listener) {
    std::erase_if(m_shotChannels, [&](int channel) {
        if (!m_channels[static_cast<size_t>(channel)].done.load()) return false;
        halt(channel);
        return true;
    });
    // A clip shot twice from one source in one frame (two buttons pressed together) is heard
    // once, at the louder of the two: the same wave twice over would be twice as loud.
    std::map<std::pair<uint32_t, std::string>, const bl::AudioShot*> once;
    for (const bl::AudioShot& shot : audio.shots()) {
        const bl::AudioSource* source = shot.source.get();
        if (!source) continue;
        const bl::AudioShot*& kept = once[{source->slot(), shot.clip}];
        if (!kept || shot.volumeScale > kept->volumeScale) kept = &shot;
    }
    for (const auto& [key, shot] : once) {
        const bl::AudioSource* source = shot->source.get();
        const int channel = start(clip(shot->clip), source->pitch, false);
        if (channel < 0) continue;
        place(channel, *source, shot->volumeScale, listener, audio.listenerVolume());
        m_shotChannels.push_back(channel);
    }
}

void SoundPlayer::music(bl::AudioSystem& audio) {
    // The music heard is the latest started of the playing music sources.
    bl::AudioSource* current = m_musicSource.get();
    if (current && !current->isPlaying()) current = nullptr;
    bl::AudioSource* fallback = nullptr;
    std::map<uint32_t, int> seen;
    for (const bl::Handle<bl::AudioSource>& h : audio.sources()) {
        bl::AudioSource* s = h.get();
        if (!s || !s->music || !s->isPlaying() || s->starts() == 0) continue;
        auto before = m_musicSeen.find(s->slot());
        if (before == m_musicSeen.end() || before->second != s->starts()) current = s;
        if (!fallback) fallback = s;
        seen[s->slot()] = s->starts();
    }
    m_musicSeen = std::move(seen);
    if (!current) current = fallback;
    if (!current) {
        // A tune whose source left with its scene plays on for a moment, for the next scene's
        // source of the same tune to take it over; a tune stopped by the game stops at once.
        const bl::AudioSource* last = m_musicSource.get();
        const double now = m_engine.clock().realTime;
        if (!m_musicOrphanedAt) m_musicOrphanedAt = now;
        if ((!last || !last->activeAndEnabled()) && Mix_PlayingMusic() &&
            now - *m_musicOrphanedAt <= kMusicGrace)
            return;
        if (Mix_PlayingMusic()) Mix_HaltMusic();
        m_musicSource = nullptr;
        m_musicClip.clear();
        m_musicOrphanedAt.reset();
        return;
    }
    // A source playing the tune already heard takes it over where it is, so the menu's tune
    // goes on from screen to screen; a source played again starts its tune from the top.
    const bool sameSource = m_musicSource == bl::Handle<bl::AudioSource>(current);
    const bool takesOver = !sameSource && current->clip == m_musicClip && Mix_PlayingMusic();
    const bool restart = current->clip != m_musicClip ||
                         (sameSource ? current->starts() != m_musicStarts : !takesOver);
    if (restart) {
        Mix_HaltMusic();
        if (Mix_Music* m = musicFile(current->clip)) Mix_PlayMusic(m, current->loop ? -1 : 1);
    }
    m_musicSource = current;
    m_musicStarts = current->starts();
    m_musicClip = current->clip;
    m_musicOrphanedAt.reset();
    const float gain = std::clamp(current->volume, 0.0f, 1.0f) * audio.listenerVolume();
    Mix_VolumeMusic(
        static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * kHeadroom * MIX_MAX_VOLUME)));
}

void SoundPlayer::forgetClipsAskedBefore(bl::AudioSystem& audio) {
    for (const bl::Handle<bl::AudioSource>& h : audio.sources()) {
        const bl::AudioSource* source = h.get();
        if (source && !source->music && !source->loop && source->starts() > 0)
            m_voices[source->slot()] = Voice{h, source->starts(), -1};
    }
}

void SoundPlayer::mix(bl::AudioSystem& audio) {
    if (m_seen == Device::opening) {
        const Device now = m_device.load(std::memory_order_acquire);
        if (now == Device::opening) return;
        joinOpener();
        m_seen = now;
        if (now == Device::failed) m_err << "busline: no sound: " << m_failure << '\n';
        if (now == Device::open) forgetClipsAskedBefore(audio);
    }
    if (m_seen != Device::open) return;
    const bool paused = m_engine.applicationPaused();
    if (paused != m_paused) {
        m_paused = paused;
        if (paused) {
            Mix_Pause(-1);
            Mix_PauseMusic();
        } else {
            Mix_Resume(-1);
            Mix_ResumeMusic();
        }
    }
    const std::optional<bl::ListenerPose> listener = audio.listener();
    voices(audio, listener);
    shots(audio, listener);
    music(audio);
}

}  // namespace busline
