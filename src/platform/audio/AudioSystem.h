#pragma once

#include "platform/core/EngineSystem.h"

namespace bl {

class Engine;

// What every sound passes through: the listener's volume, the same for the whole game.
class AudioSystem : public EngineSystem {
public:
    explicit AudioSystem(Engine&) {}

    float listenerVolume() const { return m_listenerVolume; }
    void setListenerVolume(float volume) { m_listenerVolume = volume < 0 ? 0 : volume; }

    static AudioSystem& of(Engine& engine);

private:
    float m_listenerVolume = 1;
};

}  // namespace bl
