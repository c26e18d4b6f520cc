/*
 * Walks the raw bytes of a WAV or Ogg file and returns the first reason to refuse it, or an empty
 * string. problemOfFile() loads a file within the size limit and hands it to problem(), which
 * picks the check by the leading tags. Both checks use channelsAndRate(), so they share the same
 * limits. The readers word() and half() do not test bounds: their callers must have established
 * the length first.
 */
#include "app/desktop/SoundFileCheck.h"

#include <cstring>
#include <fstream>

namespace busline {

namespace {

// The largest channel count and rate the mixer converts from.
constexpr unsigned kMostChannels = 8;
constexpr uint32_t kHighestRate = 384000;

// Little-endian whatever the machine's own byte order: the bytes 44 AC 00 00 read as 44100.
uint32_t word(const std::vector<unsigned char>& b, size_t at) {
    return uint32_t{b[at]} | uint32_t{b[at + 1]} << 8 | uint32_t{b[at + 2]} << 16 |
           uint32_t{b[at + 3]} << 24;
}

unsigned half(const std::vector<unsigned char>& b, size_t at) {
    return unsigned{b[at]} | unsigned{b[at + 1]} << 8;
}

// False when the tag would run past the end, so short input needs no separate test.
bool named(const std::vector<unsigned char>& b, size_t at, const char* tag) {
    const size_t n = std::strlen(tag);
    return b.size() >= at + n && std::memcmp(b.data() + at, tag, n) == 0;
}

std::string channelsAndRate(unsigned channels, uint32_t rate) {
    if (channels == 0 || channels > kMostChannels)
        return "it declares " + std::to_string(channels) + " channels (1 to " +
               std::to_string(kMostChannels) + " can be played)";
    if (rate == 0 || rate > kHighestRate)
        return "it declares a rate of " + std::to_string(rate) + " samples a second";
    return {};
}

std::string formatProblem(const std::vector<unsigned char>& b, size_t at, uint32_t length) {
    // The fields read below end at byte 15 of the chunk, and wavProblem() has already checked that
    // length bytes are there.
    if (length < 16) return "its format chunk is too short";
    const unsigned format = half(b, at);
    const unsigned channels = half(b, at + 2);
    const uint32_t rate = word(b, at + 4);
    const unsigned blockAlign = half(b, at + 12);
    const unsigned bits = half(b, at + 14);
    constexpr unsigned kPcm = 1, kFloat = 3, kExtensible = 0xFFFE;
    if (format != kPcm && format != kFloat && format != kExtensible)
        return "its samples are in an encoding the game does not play (format " +
               std::to_string(format) + ")";
    if (std::string why = channelsAndRate(channels, rate); !why.empty()) return why;
    if (bits != 8 && bits != 16 && bits != 24 && bits != 32 && bits != 64)
        return "it declares " + std::to_string(bits) + " bits a sample";
    // Two channels of 16 bits make 2 * 16 / 8 = 4 bytes a block.
    if (blockAlign != channels * bits / 8)
        return "its block size does not match its channels and sample size";
    return {};
}

std::string wavProblem(const std::vector<unsigned char>& b) {
    bool format = false, data = false;
    // Chunks follow the 12 bytes of RIFF, size and WAVE. problem() has matched both tags, so at
    // least 12 bytes exist and the unsigned b.size() - at cannot wrap.
    size_t at = 12;
    while (b.size() - at >= 8) {
        const uint32_t length = word(b, at + 4);
        const size_t body = at + 8;
        if (length > b.size() - body) return "a chunk reaches past the end of the file";
        if (named(b, at, "fmt ")) {
            if (std::string why = formatProblem(b, body, length); !why.empty()) return why;
            format = true;
        } else if (named(b, at, "data")) {
            if (!format) return "its samples come before their format";
            data = true;
        }
        // Chunks are padded to an even length; the pad of the last one may be missing.
        at = body + length;
        // A chunk of 5 bytes moves on by 6. The bound keeps at from passing the end, which the
        // loop's subtraction relies on.
        if (length % 2 && at < b.size()) ++at;
    }
    if (!format) return "it has no format chunk";
    if (!data) return "it has no samples";
    return {};
}

std::string oggProblem(const std::vector<unsigned char>& b) {
    // The first page holds the Vorbis identification packet right after its segment table.
    if (b.size() < 27) return "it is cut short";
    // Byte 26 counts the segment table's one-byte entries, which follow the 27-byte header: a
    // count of 1 puts the packet at 28, and 44 bytes are then needed to reach the end of the rate.
    const size_t packet = 27 + size_t{b[26]};
    if (b.size() < packet + 16) return "it is cut short";
    if (b[packet] != 1 || !named(b, packet + 1, "vorbis")) return "it is not Ogg Vorbis";
    return channelsAndRate(b[packet + 11], word(b, packet + 12));
}

}  // namespace

std::string SoundFileCheck::problem(const std::vector<unsigned char>& bytes) {
    if (named(bytes, 0, "RIFF") && named(bytes, 8, "WAVE")) return wavProblem(bytes);
    if (named(bytes, 0, "OggS")) return oggProblem(bytes);
    return "not a WAV or OGG sound file";
}

std::string SoundFileCheck::problemOfFile(const std::filesystem::path& file) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) return "cannot be read: " + ec.message();
    if (size > kLargestFile) return "larger than a sound can be";
    std::vector<unsigned char> bytes(static_cast<size_t>(size));
    std::ifstream in(file, std::ios::binary);
    // A file that does not open, or has shrunk since it was measured, fails here too, since read()
    // must deliver the full size.
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size)))
        return "cannot be read";
    return problem(bytes);
}

}  // namespace busline
