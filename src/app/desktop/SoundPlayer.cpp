#include "app/desktop/SoundPlayer.h"

#include <algorithm>
#include <cmath>
#include <random>

#include <glm/gtc/constants.hpp>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/vehicle/VehicleController.h"

namespace busline {

namespace {

// The device is kept this far ahead of the frame, in seconds.
constexpr double kAhead = 0.08;

float tone(double t, double hz) {
    return static_cast<float>(std::sin(glm::two_pi<double>() * hz * t));
}

const bl::VehicleController* busAbove(const bl::Object& o) {
    for (const bl::Object* p = &o; p; p = p->parent()) {
        if (auto* v = p->get<bl::VehicleController>()) return v;
    }
    return nullptr;
}

const bl::Object* findPlayer(const bl::Object& o) {
    if (!o.activeInHierarchy()) return nullptr;
    if (o.compareTag("Player") && o.get<bl::VehicleController>()) return &o;
    for (const auto& c : o.children()) {
        if (const bl::Object* found = findPlayer(*c)) return found;
    }
    return nullptr;
}

}  // namespace

std::vector<float> SoundPlayer::synthesize(const std::string& name) {
    std::vector<float> s;
    auto length = [&](double seconds) { s.resize(static_cast<size_t>(seconds * kRate)); };
    std::minstd_rand noise(7);
    std::uniform_real_distribution<float> white(-1, 1);
    if (name == "engine") {
        // One second of a diesel's firing at idle; the pitch raises it with the revolutions.
        length(1);
        for (size_t i = 0; i < s.size(); ++i) {
            double t = static_cast<double>(i) / kRate;
            s[i] = 0.45f * tone(t, 35) + 0.3f * tone(t, 70) + 0.15f * tone(t, 105) +
                   0.08f * white(noise);
        }
    } else if (name == "engine-start") {
        length(1.6);
        for (size_t i = 0; i < s.size(); ++i) {
            double t = static_cast<double>(i) / kRate;
            float crank = 0.5f + 0.5f * tone(t, 9);
            float caught = static_cast<float>(std::clamp((t - 1.0) * 3, 0.0, 1.0));
            s[i] = (1 - caught) * crank * (0.4f * tone(t, 60) + 0.3f * white(noise)) +
                   caught * (0.5f * tone(t, 40) + 0.2f * tone(t, 80));
        }
    } else if (name == "shine") {
        length(0.7);
        for (size_t i = 0; i < s.size(); ++i) {
            double t = static_cast<double>(i) / kRate;
            double hz = t < 0.12 ? 1318.5 : t < 0.24 ? 1568 : 2093;
            s[i] = 0.4f * tone(t, hz) * static_cast<float>(std::exp(-t * 5));
        }
    } else if (name == "crash") {
        length(0.8);
        for (size_t i = 0; i < s.size(); ++i) {
            double t = static_cast<double>(i) / kRate;
            s[i] =
                (0.6f * white(noise) + 0.3f * tone(t, 55)) * static_cast<float>(std::exp(-t * 6));
        }
    } else if (name == "refuel") {
        length(1.5);
        for (size_t i = 0; i < s.size(); ++i) {
            double t = static_cast<double>(i) / kRate;
            s[i] = 0.25f * white(noise) * (0.6f + 0.4f * tone(t, 6)) + 0.1f * tone(t, 220 + 60 * t);
        }
    } else if (name == "city-music" || name.ends_with("music")) {
        // Eight bars of a calm four-chord loop.
        const double chords[4][3] = {{261.6, 329.6, 392.0},
                                     {220.0, 261.6, 329.6},
                                     {174.6, 220.0, 261.6},
                                     {196.0, 246.9, 293.7}};
        length(16);
        for (size_t i = 0; i < s.size(); ++i) {
            double t = static_cast<double>(i) / kRate;
            const double* c = chords[static_cast<int>(t / 2) % 4];
            double beat = std::fmod(t, 0.5);
            float pluck = static_cast<float>(std::exp(-beat * 4));
            s[i] = 0.08f * (tone(t, c[0]) + tone(t, c[1]) + tone(t, c[2])) +
                   0.12f * pluck * tone(t, c[static_cast<int>(t * 2) % 3] * 2);
        }
    }
    return s;
}

SoundPlayer::SoundPlayer() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    SDL_AudioSpec want{}, have{};
    want.freq = kRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;
    m_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (m_device) SDL_PauseAudioDevice(m_device, 0);
}

SoundPlayer::~SoundPlayer() {
    if (m_device) SDL_CloseAudioDevice(m_device);
}

const std::vector<float>& SoundPlayer::clip(const std::string& name) {
    auto it = m_clips.find(name);
    if (it == m_clips.end()) it = m_clips.emplace(name, synthesize(name)).first;
    return it->second;
}

void SoundPlayer::visit(bl::Object& object, float listener, const bl::Object* playerBus) {
    if (!object.activeInHierarchy()) return;
    if (auto* source = object.get<bl::AudioSource>(); source && source->isPlaying()) {
        Voice& v = m_voices[source->slot()];
        if (!(v.source == source->handle<bl::AudioSource>()) ||
            v.playCount != source->playCount()) {
            v = Voice{source->handle<bl::AudioSource>(), source->playCount()};
        }
        v.seen = true;
        v.gain = std::clamp(source->volume, 0.0f, 1.0f) * listener;
        v.pitch = std::max(source->pitch, 0.05f);
        if (source->clip == "engine") {
            const bl::VehicleController* bus = busAbove(object);
            if (!bus && playerBus) bus = playerBus->get<bl::VehicleController>();
            if (bus && bus->maxEngineRpm > 0)
                v.pitch *= 0.6f + 1.6f * std::clamp(bus->engineRpm / bus->maxEngineRpm, 0.0f, 1.0f);
            if (bus && !bus->engineRunning) v.gain = 0;
        }
    }
    for (const auto& child : object.children())
        visit(*child, listener, playerBus);
}

void SoundPlayer::update(bl::Engine& engine) {
    if (!m_device) return;
    auto queued = SDL_GetQueuedAudioSize(m_device) / sizeof(int16_t);
    auto wanted = static_cast<size_t>(kAhead * kRate);
    if (queued >= wanted) return;
    size_t n = wanted - queued;

    float listener = bl::AudioSystem::of(engine).listenerVolume();
    const bl::Object* player = nullptr;
    for (const auto& root : engine.activeScene().roots()) {
        if (!player) player = findPlayer(*root);
    }
    for (auto& [slot, v] : m_voices)
        v.seen = false;
    for (bl::Scene* scene : {&engine.activeScene(), &engine.persistentScene()}) {
        for (const auto& root : scene->roots())
            visit(*root, listener, player);
    }
    std::erase_if(m_voices, [](const auto& entry) { return !entry.second.seen; });

    m_mix.assign(n, 0.0f);
    for (auto& [slot, v] : m_voices) {
        bl::AudioSource* source = v.source.get();
        if (!source) continue;
        const std::vector<float>& samples = clip(source->clip);
        if (samples.empty()) continue;
        auto size = static_cast<double>(samples.size());
        for (size_t i = 0; i < n; ++i) {
            if (v.position >= size) {
                if (!source->loop) break;
                v.position = std::fmod(v.position, size);
            }
            m_mix[i] += v.gain * samples[static_cast<size_t>(v.position)];
            v.position += v.pitch;
        }
    }
    m_out.resize(n);
    for (size_t i = 0; i < n; ++i)
        m_out[i] = static_cast<int16_t>(std::clamp(m_mix[i], -1.0f, 1.0f) * 32000);
    SDL_QueueAudio(m_device, m_out.data(), static_cast<Uint32>(n * sizeof(int16_t)));
}

}  // namespace busline
