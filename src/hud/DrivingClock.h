#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Reflection.h"

namespace bl {
class Text;
}

namespace busline {

// A clock of the time driven, shown on a label as "01:23", for a level that keeps no
// countdown: it runs on game time while it is enabled. Shown with the driving controls, it
// starts when the bus is handed over, holds through the pause and stops at the finish; each
// attempt is a fresh scene, so it starts from zero.
class DrivingClock : public bl::Component {
public:
    bl::Handle<bl::Text> label;
    float seconds = 0;

    // Shows the time at once, before the first frame counts.
    void onEnabled() override;
    // Counts this frame's game time.
    void onFrame() override;

    // Refuses a negative time.
    std::string setSeconds(float value);

    static void describe(bl::Table<DrivingClock>& t);

private:
    void write();
};

}  // namespace busline
