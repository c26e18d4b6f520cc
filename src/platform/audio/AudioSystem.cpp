#include "platform/audio/AudioSystem.h"

#include "platform/core/Engine.h"

namespace bl {

AudioSystem& AudioSystem::of(Engine& engine) { return engine.need<AudioSystem>(); }

}  // namespace bl
