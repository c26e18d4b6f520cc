/*
 * Checks the looks that Atmosphere::of makes from a time of day and a weather name, mostly by
 * comparing one look with another instead of pinning exact colours. Looks for known names come
 * through look(), which also fails the test if such a name draws a complaint. The test of unknown
 * names calls Atmosphere::of directly, because there the error text is part of what it checks.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/desktop/Atmosphere.h"

namespace busline {
namespace {

// An unweighted sum of the channels is enough here, since it serves only to compare one colour
// with another.
float brightness(glm::vec3 c) { return c.r + c.g + c.b; }

Atmosphere look(const char* time, const char* weather) {
    std::string error;
    Atmosphere a = Atmosphere::of(time, weather, error);
    EXPECT_EQ(error, "") << time << " " << weather;
    return a;
}

TEST(Atmosphere, TheDayDarkensTowardsNightAndTheLightsComeOn) {
    Atmosphere morning = look("morning", "clear"), noon = look("noon", "clear"),
               dusk = look("dusk", "clear"), night = look("night", "clear");
    EXPECT_GT(brightness(noon.sunColor), brightness(dusk.sunColor));
    EXPECT_GT(brightness(dusk.sunColor), brightness(night.sunColor));
    EXPECT_GT(brightness(noon.zenith), brightness(night.zenith) * 4);
    EXPECT_EQ(noon.lights, 0);
    EXPECT_EQ(morning.lights, 0);
    EXPECT_GT(dusk.lights, 0);
    EXPECT_EQ(night.lights, 1);
    // A low sun at the ends of the day, from opposite sides.
    EXPECT_GT(morning.sunDirection.y, noon.sunDirection.y);
    // A negative product means the two x components have opposite signs, whichever of them is the
    // positive one.
    EXPECT_LT(morning.sunDirection.x * dusk.sunDirection.x, 0);
    for (const Atmosphere& a : {morning, noon, dusk, night})
        EXPECT_NEAR(glm::length(a.sunDirection), 1, 1e-5);
}

TEST(Atmosphere, CloudSoftensTheLightAndOnlyRainFalls) {
    Atmosphere clear = look("noon", "clear"), overcast = look("noon", "overcast"),
               rain = look("noon", "rain");
    EXPECT_LT(brightness(overcast.sunColor), brightness(clear.sunColor));
    EXPECT_LT(overcast.shadow, clear.shadow);
    EXPECT_GT(rain.fog, overcast.fog);
    EXPECT_GT(overcast.fog, clear.fog);
    EXPECT_FALSE(clear.rain);
    EXPECT_FALSE(overcast.rain);
    EXPECT_TRUE(rain.rain);
    // A grey sky: the clear sky's blue is mostly gone.
    EXPECT_LT(overcast.zenith.b - overcast.zenith.r, (clear.zenith.b - clear.zenith.r) / 2);
}

TEST(Atmosphere, UnknownNamesFallBackToAClearNoonAndSaySo) {
    struct Case {
        const char* time;
        const char* weather;
        // The quoted names the error has to mention; when both names are unknown, one message must
        // carry both.
        std::vector<std::string> named;
    };
    // "Night" differs from the known "night" only in its capital, so names match by exact case.
    const Case cases[] = {
        {"midnight", "clear", {"'midnight'"}},
        {"noon", "snow", {"'snow'"}},
        {"Night", "fog", {"'Night'", "'fog'"}},
    };
    const Atmosphere noon = look("noon", "clear");
    for (const Case& c : cases) {
        std::string error;
        Atmosphere a = Atmosphere::of(c.time, c.weather, error);
        for (const std::string& name : c.named)
            EXPECT_NE(error.find(name), std::string::npos) << error;
        EXPECT_EQ(a.sunColor, noon.sunColor) << c.time;
        EXPECT_FALSE(a.rain) << c.weather;
    }
    // Unset names mean the default look, without complaint.
    look("", "");
}

}  // namespace
}  // namespace busline
