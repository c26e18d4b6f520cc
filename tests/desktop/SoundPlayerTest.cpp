#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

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

}  // namespace
}  // namespace busline
