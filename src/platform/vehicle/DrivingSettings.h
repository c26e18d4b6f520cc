#pragma once

#include <string>

#include "platform/core/EngineSystem.h"

namespace bl {

class Engine;

// How the player steers: on-screen buttons, tilting the device, or an on-screen wheel.
enum class DrivingMode { TouchButtons = 0, Tilt = 1, SteeringWheel = 2 };

// The driving-controls mode of the run. The engine keeps it, so every new engine (a new run, a
// test) starts with touch buttons; nothing stores it.
class DrivingSettings : public EngineSystem {
public:
    explicit DrivingSettings(Engine&) {}
    static DrivingSettings& of(Engine& engine);

    DrivingMode mode = DrivingMode::TouchButtons;

    // Takes one of the three modes; anything else is refused with the reason.
    std::string setMode(DrivingMode value);
};

}  // namespace bl
