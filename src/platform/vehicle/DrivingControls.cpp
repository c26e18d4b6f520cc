/*
 * Passes mode numbers on to the engine's DrivingSettings and turns its refusal text into a bool or
 * a log line.
 */
#include "platform/vehicle/DrivingControls.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/core/Object.h"

namespace bl {

DrivingMode DrivingControls::mode(Engine& engine) { return DrivingSettings::of(engine).mode; }

bool DrivingControls::select(Engine& engine, int mode) {
    // The enum's underlying type is int, so 7 survives the cast and is refused there.
    return DrivingSettings::of(engine).setMode(DrivingMode(mode)).empty();
}

void DrivingControls::setMode(int mode) {
    if (!select(engine(), mode)) {
        log().error("DrivingControls on " + object().path() + ": no driving mode " +
                    std::to_string(mode) + " (0 touch buttons, 1 tilt, 2 steering wheel)");
    }
}

}  // namespace bl
