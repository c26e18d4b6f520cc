#pragma once

namespace bl {

class Registry;

// Registers the audio, animation and cut-scene classes, so scene files can name them.
void registerAudioClasses(Registry& registry);

}  // namespace bl
