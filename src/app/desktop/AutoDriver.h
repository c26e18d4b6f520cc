#pragma once

#include "platform/core/Handle.h"
#include "platform/core/Object.h"

namespace bl {
class Autopilot;
}

namespace busline {

// Plays the loaded city level as the headless autoplay does, one frame at a time, for
// screenshots and unattended checks: presses the skip button during the opening, the engine
// start when it shows, then puts the autopilot on the level's route. It starts over when a
// level loads again.
class AutoDriver {
public:
    // After each frame.
    void step();

private:
    bl::ObjectHandle m_bus;
    bl::Handle<bl::Autopilot> m_pilot;
    bool m_skipped = false;
    bool m_started = false;
};

}  // namespace busline
