#pragma once

#include <string>
#include <string_view>

#include <glm/glm.hpp>

namespace busline {

// How a level's sky, sun and air look: its time of day ("morning", "noon", "dusk", "night")
// and its weather ("clear", "overcast", "rain").
struct Atmosphere {
    glm::vec3 horizon{0.78f, 0.86f, 0.93f};
    glm::vec3 zenith{0.30f, 0.52f, 0.85f};
    glm::vec3 sunDirection{0.3f, -1, 0.4f};  // the way the light travels
    glm::vec3 sunColor{1.1f, 1.07f, 0.99f};
    glm::vec3 ambient{0.30f, 0.30f, 0.30f};  // light from the sky on every face
    float lights = 0;                        // street lights, headlights and windows: 0 off, 1 full
    float shadow = 0.32f;                    // darkness of the shadows; 0 draws none
    float fog = 2.5e-6f;                     // per square metre of distance
    bool rain = false;

    // The look of a time of day and a weather; an unknown name counts as noon or clear and is
    // reported in error.
    static Atmosphere of(std::string_view timeOfDay, std::string_view weather, std::string& error);
};

}  // namespace busline
