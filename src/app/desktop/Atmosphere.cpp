/*
 * Turns two names, a time of day and a weather, into one set of sky, light and fog values. The
 * time of day picks base values first, and the weather then scales or blends whatever was picked,
 * so the two combine freely. Unknown names leave the values as they were and add to the error
 * text.
 */
#include "app/desktop/Atmosphere.h"

#include <algorithm>

namespace busline {

Atmosphere Atmosphere::of(std::string_view timeOfDay, std::string_view weather,
                          std::string& error) {
    // Noon has no branch of its own: the struct's default values are the noon look.
    Atmosphere a;
    error.clear();
    if (timeOfDay == "morning") {
        a.horizon = {0.95f, 0.80f, 0.66f};
        a.zenith = {0.42f, 0.60f, 0.86f};
        a.sunDirection = {-0.8f, -0.45f, 0.35f};
        a.sunColor = {1.15f, 0.92f, 0.72f};
        a.ambient = {0.28f, 0.27f, 0.30f};
    } else if (timeOfDay == "dusk") {
        a.horizon = {0.98f, 0.55f, 0.34f};
        a.zenith = {0.26f, 0.24f, 0.50f};
        a.sunDirection = {0.85f, -0.3f, -0.4f};
        a.sunColor = {1.05f, 0.58f, 0.36f};
        a.ambient = {0.22f, 0.19f, 0.26f};
        a.lights = 0.6f;
        a.shadow = 0.26f;
    } else if (timeOfDay == "night") {
        a.horizon = {0.07f, 0.09f, 0.17f};
        a.zenith = {0.01f, 0.02f, 0.06f};
        a.sunDirection = {0.3f, -0.8f, -0.5f};
        a.sunColor = {0.16f, 0.19f, 0.30f};
        a.ambient = {0.10f, 0.11f, 0.17f};
        a.lights = 1;
        a.shadow = 0;  // the moon's shadows are too faint to be worth drawing
        a.fog = 4e-6f;
    } else if (timeOfDay != "noon" && !timeOfDay.empty()) {
        error = "unknown time of day '" + std::string(timeOfDay) +
                "' (morning, noon, dusk or night); noon is used";
    }
    if (weather == "overcast" || weather == "rain") {
        // Cloud: a flat grey sky, soft light, faint shadows, a shorter view.
        float keep = weather == "rain" ? 0.45f : 0.6f;
        // The grey is taken from both sky colours before either is overwritten. For noon the mean
        // is (0.54, 0.69, 0.89), so g is about 0.71 and the horizon's red goes from 0.78 to about
        // 0.75.
        glm::vec3 grey = (a.horizon + a.zenith) * 0.5f;
        float g = (grey.r + grey.g + grey.b) / 3;
        a.horizon = glm::mix(glm::vec3(g * 1.05f), a.horizon, 0.25f);
        a.zenith = glm::mix(glm::vec3(g * 0.85f), a.zenith, 0.2f);
        a.sunColor *= keep;
        a.ambient *= 1.25f;
        a.shadow *= 0.4f;
        a.fog *= weather == "rain" ? 3.0f : 1.8f;
        // The larger value wins, so rain raises noon from 0 to 0.35 but leaves night at 1.
        a.lights = std::max(a.lights, weather == "rain" ? 0.35f : 0.2f);
        a.rain = weather == "rain";
    } else if (weather != "clear" && !weather.empty()) {
        std::string why = "unknown weather '" + std::string(weather) +
                          "' (clear, overcast or rain); clear is used";
        // Both names can be unknown at once; the two messages are then joined with a semicolon.
        error = error.empty() ? why : error + "; " + why;
    }
    a.sunDirection = glm::normalize(a.sunDirection);
    return a;
}

}  // namespace busline
