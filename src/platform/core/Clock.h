#pragma once

#include <cstdint>

namespace bl {

// The clocks of the running game. Game time advances by the frame time times the time scale;
// real time advances by the frame time whatever the scale.
struct Clock {
    double gameTime = 0;
    double realTime = 0;
    double deltaTime = 0;          // game seconds this frame
    double unscaledDeltaTime = 0;  // real seconds this frame
    double fixedStep = 0.02;       // game seconds per physics step
    double timeScale = 1;
    // A stalled frame is counted as at most this long, so physics never has to catch up for ages.
    double maximumDeltaTime = 1.0 / 3.0;
    uint64_t frameCount = 0;
};

}  // namespace bl
