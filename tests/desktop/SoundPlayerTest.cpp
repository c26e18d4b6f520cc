#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "app/desktop/SoundPlayer.h"

namespace busline {
namespace {

// Every clip the scenes name is made, and none of them clips when mixed at full volume.
TEST(SoundPlayerTest, TheGamesClipsAreMadeWithinFullScale) {
    for (const char* name : {"engine", "engine-start", "shine", "crash", "refuel", "city-music"}) {
        std::vector<float> samples = SoundPlayer::synthesize(name);
        ASSERT_GT(samples.size(), static_cast<size_t>(SoundPlayer::kRate / 10)) << name;
        float peak = 0;
        for (float s : samples)
            peak = std::max(peak, std::abs(s));
        EXPECT_LE(peak, 1.0f) << name;
        EXPECT_GT(peak, 0.05f) << name << " is silent";
    }
    EXPECT_TRUE(SoundPlayer::synthesize("no such sound").empty());
}

}  // namespace
}  // namespace busline
