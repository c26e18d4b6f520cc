#include "platform/vehicle/DrivingControls.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/core/Object.h"

namespace bl {

bool DrivingControls::select(int mode) {
    if (mode < 0 || mode > 2) return false;
    s_mode = DrivingMode(mode);
    return true;
}

void DrivingControls::setMode(int mode) {
    if (!select(mode)) {
        log().error("DrivingControls on " + object().path() + ": no driving mode " +
                    std::to_string(mode) + " (0 touch buttons, 1 tilt, 2 steering wheel)");
    }
}

}  // namespace bl
