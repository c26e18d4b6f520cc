#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "app/desktop/SoundPlayer.h"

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

}  // namespace
}  // namespace busline
