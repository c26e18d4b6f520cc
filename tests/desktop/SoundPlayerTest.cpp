#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/desktop/SoundPlayer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"

namespace busline {
namespace {

void clipsOf(const nlohmann::json& j, std::set<std::string>& out) {
    if (j.is_object()) {
        for (const auto& [key, value] : j.items()) {
            if ((key == "clip" || key == "typeSound") && value.is_string() &&
                !value.get<std::string>().empty())
                out.insert(value.get<std::string>());
            clipsOf(value, out);
        }
    } else if (j.is_array()) {
        for (const auto& v : j)
            clipsOf(v, out);
    }
}

// Every clip a scene or template names has its file in content/sounds, so no sound of the
// game is silent for want of one.
TEST(SoundPlayerTest, EveryClipTheContentNamesHasASoundFile) {
    const std::filesystem::path content = BUSLINE_CONTENT_DIR;
    std::set<std::string> clips;
    for (const char* dir : {"scenes", "resources"}) {
        for (const auto& entry : std::filesystem::directory_iterator(content / dir)) {
            if (entry.path().extension() != ".json") continue;
            std::ifstream in(entry.path());
            clipsOf(nlohmann::json::parse(in), clips);
        }
    }
    EXPECT_GT(clips.size(), 10u) << "the scenes name their sounds";
    for (const std::string& clip : clips) {
        const std::filesystem::path base = content / "sounds" / clip;
        EXPECT_TRUE(std::filesystem::is_regular_file(base.string() + ".wav") ||
                    std::filesystem::is_regular_file(base.string() + ".ogg"))
            << "no sound file for the clip '" << clip << "'";
    }
}

// The mix is made at half level: the limiter doubles what is quiet, exactly, and bends what
// would clip (two loud sounds at once) under full scale, keeping louder louder and the sign.
TEST(SoundPlayerTest, TheLimiterRestoresTheLevelAndRoundsOffWhatWouldClip) {
    for (int16_t quiet : {0, 1, -1, 100, -4000, 9000, -13000})
        EXPECT_EQ(SoundPlayer::limit(quiet), std::clamp(quiet * 2, -32767, 32767)) << quiet;
    int16_t before = SoundPlayer::limit(13000);
    for (int s = 13500; s <= 32767; s += 500) {
        const int16_t heard = SoundPlayer::limit(static_cast<int16_t>(s));
        EXPECT_GT(heard, before) << s;
        EXPECT_LT(heard, 32767) << s;
        EXPECT_EQ(SoundPlayer::limit(static_cast<int16_t>(-s)), -heard) << s;
        before = heard;
    }
    EXPECT_GT(SoundPlayer::limit(-32768), -32767);
    EXPECT_LT(SoundPlayer::limit(-32768), SoundPlayer::limit(-32000));
}

bl::AudioSource* sourceOf(bl::Engine& engine, const char* clip, bool music, bool loop) {
    auto* source = engine.activeScene().create(clip)->add<bl::AudioSource>();
    source->clip = clip;
    source->music = music;
    source->loop = loop;
    source->clipLength = 1;
    return source;
}

// Frames of the game until the worker has opened the device or given up on it.
SoundPlayer::Device settle(bl::Engine& engine, const SoundPlayer& player) {
    for (int i = 0; i < 400 && player.device() == SoundPlayer::Device::opening; ++i) {
        engine.runFrame(0.005);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return player.device();
}

void wait(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

// A game whose sound device (SDL's dummy one) has opened; skipped where none can.
class OpenSoundPlayer : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        player.emplace(engine, BUSLINE_CONTENT_DIR, err);
        if (settle(engine, *player) != SoundPlayer::Device::open) GTEST_SKIP() << err.str();
    }

    bl::Engine engine;
    std::ostringstream err;
    std::optional<SoundPlayer> player;
};

// The device opens on a worker while the game runs: what was asked for meanwhile is settled
// when it opens. The music and a looping sound are heard; a click is dropped rather than heard
// late, and the next click is heard.
TEST(SoundPlayerTest, SoundsAskedForBeforeTheDeviceOpensAreQueuedOrDropped) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    bl::Engine engine;
    bl::AudioSource* music = sourceOf(engine, "menu-music", true, true);
    bl::AudioSource* idle = sourceOf(engine, "engine-idle", false, true);
    bl::AudioSource* click = sourceOf(engine, "click", false, false);
    engine.runFrame(0);
    music->Play();
    idle->Play();
    click->Play();
    std::ostringstream err;
    SoundPlayer player(engine, BUSLINE_CONTENT_DIR, err);
    EXPECT_FALSE(player.open()) << "open before a frame has seen the device";
    if (settle(engine, player) != SoundPlayer::Device::open) GTEST_SKIP() << err.str();
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    EXPECT_EQ(Mix_Playing(-1), 1) << "the idle loop alone";
    click->Play();
    engine.runFrame(0.01);
    EXPECT_EQ(Mix_Playing(-1), 2);
}

// Two buttons pressed in one frame shoot one source's click twice: it is heard once, as the
// same wave twice over would be twice as loud. Other clips, and other sources, all sound.
TEST_F(OpenSoundPlayer, AClipShotTwiceFromOneSourceInAFrameIsHeardOnce) {
    bl::AudioSource* a = sourceOf(engine, "click", false, false);
    bl::AudioSource* b = sourceOf(engine, "click", false, false);
    engine.runFrame(0.01);
    struct Case {
        const char* what;
        std::vector<std::pair<bl::AudioSource*, const char*>> shots;
        int heard;
    };
    const std::vector<Case> cases = {
        {"one source, one clip, twice", {{a, "click"}, {a, "click"}}, 1},
        {"one source, two clips", {{a, "click"}, {a, "coin"}}, 2},
        {"two sources, one clip", {{a, "click"}, {b, "click"}}, 2},
    };
    for (const Case& c : cases) {
        for (int i = 0; i < 200 && Mix_Playing(-1) > 0; ++i) {  // the last case's shots end
            wait(0.01);
            engine.runFrame(0.01);
        }
        for (const auto& [source, clip] : c.shots)
            source->playShot(clip);
        engine.runFrame(0.01);
        EXPECT_EQ(Mix_Playing(-1), c.heard) << c.what;
    }
}

// The menu's tune carries on from screen to screen: the next scene's source of the same tune
// takes it over where it is, also a few frames after the last one went. Played again, or
// stopped, it starts again or stops at once.
TEST_F(OpenSoundPlayer, TheNextScreensSourceOfTheSameTuneTakesItOver) {
    bl::AudioSource* first = sourceOf(engine, "menu-music", true, true);
    first->Play();
    engine.runFrame(0.01);
    wait(0.3);
    const double before = Mix_GetMusicPosition(nullptr);
    ASSERT_GT(before, 0.15);
    first->object().destroy();
    for (int frame = 0; frame < 3; ++frame)
        engine.runFrame(0.01);
    bl::AudioSource* next = sourceOf(engine, "menu-music", true, true);
    next->Play();
    engine.runFrame(0.01);
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    EXPECT_GE(Mix_GetMusicPosition(nullptr), before) << "the tune started again";
    next->Play();
    engine.runFrame(0.01);
    EXPECT_LT(Mix_GetMusicPosition(nullptr), before) << "played again, it starts from the top";
    next->Stop();
    engine.runFrame(0.01);
    EXPECT_EQ(Mix_PlayingMusic(), 0);
}

// A 16-bit stereo WAV file at the device's rate, its left and right samples as given.
std::string stereoFile(const std::vector<int16_t>& samples) {
    const std::string path = ::testing::TempDir() + "/stereo.wav";
    std::ofstream out(path, std::ios::binary);
    auto put = [&out](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out.put(static_cast<char>(value >> (8 * i) & 0xFF));
    };
    const auto bytes = static_cast<uint32_t>(samples.size() * 2);
    out << "RIFF";
    put(36 + bytes, 4);
    out << "WAVEfmt ";
    put(16, 4);
    put(1, 2);  // plain samples
    put(2, 2);
    put(SoundPlayer::kRate, 4);
    put(SoundPlayer::kRate * 4, 4);
    put(4, 2);
    put(16, 2);
    out << "data";
    put(bytes, 4);
    for (int16_t s : samples)
        put(static_cast<uint16_t>(s), 2);
    return path;
}

// A clip loaded for playing holds the samples the mixer's conversion made, value for value, and
// no more of them than it needs: one channel for a mono file (half the converted samples) and
// two when the sides differ.
TEST_F(OpenSoundPlayer, ALoadedClipKeepsItsConvertedSamplesInAsFewChannelsAsTheyNeed) {
    std::vector<int16_t> sides;
    for (int i = 0; i < 3000; ++i) {
        sides.push_back(static_cast<int16_t>(i * 7 % 2000 - 1000));
        sides.push_back(static_cast<int16_t>(i % 300 * 50));
    }
    struct Case {
        std::string file;
        int channels;
    };
    const std::string sounds = std::string(BUSLINE_CONTENT_DIR) + "/sounds/";
    const std::vector<Case> cases = {{sounds + "type-tick.wav", 1},
                                     {sounds + "engine-idle.wav", 1},
                                     {sounds + "boarding.wav", 1},
                                     {stereoFile(sides), 2}};
    for (const Case& c : cases) {
        Mix_Chunk* converted = Mix_LoadWAV(c.file.c_str());
        std::unique_ptr<SoundPlayer::Clip> clip = SoundPlayer::loadClip(c.file.c_str());
        ASSERT_TRUE(converted && clip) << c.file << ": " << Mix_GetError();
        const auto* heard = reinterpret_cast<const int16_t*>(converted->abuf);
        const size_t frames = converted->alen / 4;
        EXPECT_EQ(clip->channels, c.channels) << c.file;
        ASSERT_EQ(clip->frames(), frames) << c.file;
        EXPECT_EQ(clip->samples.size(), frames * static_cast<size_t>(c.channels)) << c.file;
        size_t differ = 0;
        for (size_t i = 0; i < frames; ++i) {
            for (size_t side = 0; side < 2; ++side) {
                const size_t k = c.channels == 2 ? side : 0;
                differ +=
                    clip->samples[i * static_cast<size_t>(c.channels) + k] != heard[2 * i + side];
            }
        }
        EXPECT_EQ(differ, 0u) << c.file;
        Mix_FreeChunk(converted);
    }
    EXPECT_EQ(SoundPlayer::loadClip("no-such-clip.wav"), nullptr);
}

}  // namespace
}  // namespace busline
