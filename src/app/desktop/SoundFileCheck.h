#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace busline {

// Looks at a sound file before SDL_mixer sees it: the mixer trusts a file's header (a WAV
// declaring no channels makes its music loader divide by zero), so a file is handed over only
// when it is a PCM or float WAV, or an OGG Vorbis file, whose channels, rate and chunk sizes
// make sense and lie within the file.
class SoundFileCheck {
public:
    // Far more than any clip the game plays; a bigger file is taken for a mistake.
    static constexpr std::uintmax_t kLargestFile = 64u << 20;

    // Empty when the bytes can be played; otherwise why they are refused.
    static std::string problem(const std::vector<unsigned char>& bytes);
    // The same for a file, also refused when it cannot be read or is too large.
    static std::string problemOfFile(const std::filesystem::path& file);
};

}  // namespace busline
