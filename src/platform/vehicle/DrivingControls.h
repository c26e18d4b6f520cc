#pragma once

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace bl {

// How the player steers: on-screen buttons, tilting the device, or an on-screen wheel.
enum class DrivingMode { TouchButtons = 0, Tilt = 1, SteeringWheel = 2 };

// The driving-controls mode of the run. It lives in memory only: every run starts with touch
// buttons. Settings screens bind their buttons to setMode.
class DrivingControls : public Component {
public:
    static DrivingMode mode() { return s_mode; }
    // Takes 0, 1 or 2; anything else is refused (logged) and the mode stays.
    void setMode(int mode);
    static bool select(int mode);

    static void describe(Table<DrivingControls>& t) {
        t.operation("setMode", &DrivingControls::setMode);
    }

    static inline DrivingMode s_mode = DrivingMode::TouchButtons;
};

}  // namespace bl
