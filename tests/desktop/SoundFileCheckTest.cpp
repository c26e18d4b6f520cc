/*
 * Checks the screening of sound files before playback, from headers built in memory up to a player
 * meeting a damaged file on disk. The byte builders write WAV and Ogg headers whose fields can
 * contradict each other, and the table test looks for the expected reason in the check's answer,
 * where an empty answer means the file may be played. The other tests run the check over the
 * shipped sounds and make sure the player logs a refusal.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/desktop/SoundFileCheck.h"
#include "app/desktop/SoundPlayer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"

namespace busline {
namespace {

// Writes the lowest byte first, the order both formats use: 22050 is 0x5622, so in two bytes it
// becomes 0x22, 0x56.
void put(std::vector<unsigned char>& out, uint32_t v, int bytes) {
    for (int k = 0; k < bytes; ++k)
        out.push_back(static_cast<unsigned char>(v >> (8 * k)));
}

void tag(std::vector<unsigned char>& out, const char* four) {
    for (int k = 0; k < 4; ++k)
        out.push_back(static_cast<unsigned char>(four[k]));
}

// What a WAV file's header says, as a damaged file might say it.
struct Wav {
    uint32_t format = 1, channels = 2, rate = 22050, bits = 16;
    // Bytes in a frame, channels * bits / 8, here 2 * 16 / 8 = 4. It is not derived, so a case
    // that changes channels or bits sets it too, or the block size would be a second fault.
    uint32_t blockAlign = 4;
    uint32_t dataLength = 8;  // as declared; eight bytes of samples follow whatever it says
    uint32_t formatLength = 16;
};

std::vector<unsigned char> wav(const Wav& w) {
    std::vector<unsigned char> out;
    tag(out, "RIFF");
    // Counts what follows this field: 4 for WAVE, 8 + 16 for the format chunk and 8 + 8 for the
    // data chunk, 44 by default. It goes by the eight sample bytes written, not by dataLength.
    put(out, 4 + 8 + w.formatLength + 8 + 8, 4);
    tag(out, "WAVE");
    tag(out, "fmt ");
    put(out, w.formatLength, 4);
    put(out, w.format, 2);
    put(out, w.channels, 2);
    put(out, w.rate, 4);
    put(out, w.rate * w.blockAlign, 4);
    put(out, w.blockAlign, 2);
    put(out, w.bits, 2);
    // Pads a longer format chunk with zeros, two for a length of 18. The comparison comes first
    // because 14 - 16 would wrap to a huge unsigned size; a length of 14 is declared while sixteen
    // bytes are still written.
    out.resize(out.size() + (w.formatLength > 16 ? w.formatLength - 16 : 0));
    tag(out, "data");
    put(out, w.dataLength, 4);
    out.resize(out.size() + 8);
    return out;
}

// The first page of an Ogg Vorbis file, up to its identification packet's rate.
std::vector<unsigned char> ogg(uint32_t channels, uint32_t rate) {
    std::vector<unsigned char> out;
    tag(out, "OggS");
    out.resize(26);
    out.push_back(1);   // one segment
    out.push_back(30);  // of thirty bytes
    out.push_back(1);
    for (char c : std::string("vorbis"))
        out.push_back(static_cast<unsigned char>(c));
    put(out, 0, 4);
    put(out, channels, 1);
    put(out, rate, 4);
    // Fills the packet up to its declared thirty bytes: 1 + 6 + 4 + 1 + 4 + 14.
    out.resize(out.size() + 14);
    return out;
}

TEST(SoundFileCheck, PlaysSoundFilesThatMakeSenseAndRefusesDamagedOnesWithTheReason) {
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
        const char* reason;  // empty: played
    };
    std::vector<unsigned char> noData = wav({});
    // Drops the data chunk's eight-byte header and its eight bytes of samples, so the file ends
    // with the format chunk.
    noData.resize(noData.size() - 16);
    std::vector<unsigned char> oggCut = ogg(2, 44100);
    // Thirty bytes end two bytes into the packet, well before the channel count at offset 39.
    oggCut.resize(30);
    const std::vector<Case> cases = {
        {"16-bit stereo", wav({}), ""},
        {"8-bit mono", wav({.channels = 1, .bits = 8, .blockAlign = 1}), ""},
        {"float, a longer format chunk",
         wav({.format = 3, .bits = 32, .blockAlign = 8, .formatLength = 18}), ""},
        {"Ogg Vorbis", ogg(2, 44100), ""},
        {"no channels", wav({.channels = 0, .blockAlign = 0}), "0 channels"},
        {"too many channels", wav({.channels = 9, .blockAlign = 18}), "9 channels"},
        {"no rate", wav({.rate = 0}), "rate of 0"},
        {"no bits", wav({.bits = 0, .blockAlign = 0}), "0 bits"},
        {"a block that is not the frame", wav({.blockAlign = 3}), "block size"},
        {"a compressed encoding", wav({.format = 2}), "format 2"},
        {"a short format chunk", wav({.formatLength = 14}), "too short"},
        {"samples past the end", wav({.dataLength = 9}), "past the end"},
        // A length that wraps a plain "start + length <= size" round to pass.
        {"a length of 2^32 - 1", wav({.dataLength = 0xFFFFFFFF}), "past the end"},
        {"no samples", noData, "no samples"},
        {"Ogg with no channels", ogg(0, 44100), "0 channels"},
        {"Ogg with no rate", ogg(2, 0), "rate of 0"},
        {"Ogg cut short", oggCut, "cut short"},
        {"empty", {}, "not a WAV or OGG"},
        {"text", {'h', 'e', 'l', 'l', 'o'}, "not a WAV or OGG"},
    };
    for (const Case& c : cases) {
        const std::string why = SoundFileCheck::problem(c.bytes);
        // A search for an empty string succeeds in any answer, so files that should play are
        // compared exactly.
        if (std::string(c.reason).empty())
            EXPECT_EQ(why, "") << c.what;
        else
            EXPECT_NE(why.find(c.reason), std::string::npos) << c.what << ": '" << why << "'";
    }
}

TEST(SoundFileCheck, EveryShippedSoundIsPlayed) {
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(
             std::filesystem::path(BUSLINE_CONTENT_DIR) / "sounds")) {
        if (entry.path().extension() != ".wav" && entry.path().extension() != ".ogg") continue;
        ++files;
        EXPECT_EQ(SoundFileCheck::problemOfFile(entry.path()), "") << entry.path();
    }
    // Keeps the test from passing on a directory that holds no sounds.
    EXPECT_GT(files, 0);
    EXPECT_NE(SoundFileCheck::problemOfFile("content/sounds/no-such.wav").find("cannot be read"),
              std::string::npos);
}

// A WAV declaring no channels, used as music and as a clip, once ended the game inside the
// mixer (a division by zero): now both are silent and the log says why.
TEST(SoundPlayerTest, ADamagedSoundFileIsSilentWithTheReason) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "busline-sounds-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    // mkdtemp has put the real name into pattern by now; a path taken earlier would still hold the
    // X's.
    const std::filesystem::path content = pattern;
    std::filesystem::create_directories(content / "sounds");
    const std::vector<unsigned char> broken = wav({.channels = 0, .blockAlign = 0});
    std::ofstream(content / "sounds" / "broken.wav", std::ios::binary)
        .write(reinterpret_cast<const char*>(broken.data()),
               static_cast<std::streamsize>(broken.size()));
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    bl::Engine engine;
    std::ostringstream err;
    {
        // The inner scope destroys the player before the log is read and the content directory it
        // was given is removed.
        SoundPlayer player(engine, content, err);
        for (int i = 0; i < 400 && player.device() == SoundPlayer::Device::opening; ++i) {
            engine.runFrame(0);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (player.open()) {
            for (bool music : {true, false}) {
                auto* source = engine.activeScene().create("Source")->add<bl::AudioSource>();
                source->clip = "broken";
                source->music = music;
                engine.runFrame(0);
                source->Play();
                engine.runFrame(0.1);
            }
        }
    }
    std::filesystem::remove_all(content);
    // Skipping comes after the clean-up, so the temporary directory is removed on a machine
    // without a sound device too.
    if (err.str().find("no sound:") != std::string::npos) GTEST_SKIP() << err.str();
    EXPECT_NE(err.str().find("broken.wav is not played: it declares 0 channels"), std::string::npos)
        << err.str();
}

}  // namespace
}  // namespace busline
