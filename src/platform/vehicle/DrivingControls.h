#pragma once

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/vehicle/DrivingSettings.h"

namespace bl {

// The settings screens' way to the driving-controls mode of the run (kept by DrivingSettings):
// they bind their buttons to setMode.
class DrivingControls : public Component {
public:
    static DrivingMode mode(Engine& engine);
    // Takes 0, 1 or 2; anything else is refused (logged) and the mode stays.
    void setMode(int mode);
    static bool select(Engine& engine, int mode);

    static void describe(Table<DrivingControls>& t) {
        t.operation("setMode", &DrivingControls::setMode);
    }
};

}  // namespace bl
