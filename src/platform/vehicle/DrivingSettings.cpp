/*
 * Finds the engine's settings object and guards its mode: an empty string means accepted,
 * otherwise the mode stays as it was.
 */
#include "platform/vehicle/DrivingSettings.h"

#include "platform/core/Engine.h"

namespace bl {

DrivingSettings& DrivingSettings::of(Engine& engine) { return engine.need<DrivingSettings>(); }

std::string DrivingSettings::setMode(DrivingMode value) {
    const int n = static_cast<int>(value);
    if (n < 0 || n > 2) return "the driving modes are 0 touch buttons, 1 tilt, 2 steering wheel";
    mode = value;
    return {};
}

}  // namespace bl
