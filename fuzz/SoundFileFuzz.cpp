// Reads arbitrary bytes as a sound file: the check refuses what the mixer cannot be trusted
// with, with a reason, and what it lets through the mixer loads, as a clip and as music,
// without crashing.

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/desktop/SoundFileCheck.h"

namespace {

// The mixer opened once on SDL's silent driver, as the game opens it.
bool mixerOpen() {
    static const bool open = [] {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        return SDL_Init(SDL_INIT_AUDIO) == 0 && Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0;
    }();
    return open;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<unsigned char> bytes(data, data + size);
    if (!busline::SoundFileCheck::problem(bytes).empty() || !mixerOpen()) return 0;
    const int length = static_cast<int>(size);
    if (Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(data, length), 1))
        Mix_FreeChunk(chunk);
    if (Mix_Music* music = Mix_LoadMUS_RW(SDL_RWFromConstMem(data, length), 1))
        Mix_FreeMusic(music);
    return 0;
}
