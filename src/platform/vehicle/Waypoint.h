#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace bl {

// What a driver does at one waypoint of a WaypointPath.
class Waypoint : public Component {
public:
    // Stop here and wait this long, in game seconds; 0 drives through.
    float stopSeconds = 0;
    // The speed limit from here to the next waypoint, km/h; 0 for none.
    float speedLimitKmh = 0;
    // The leg from here to the next waypoint is driven backwards (a parking manoeuvre). The bus
    // comes to a halt where the direction changes.
    bool reverse = false;

    std::string setStopSeconds(float seconds) {
        if (seconds < 0) return "a stop cannot last a negative time (0 drives through)";
        stopSeconds = seconds;
        return {};
    }

    static void describe(Table<Waypoint>& t) {
        t.field("stopSeconds", &Waypoint::stopSeconds, &Waypoint::setStopSeconds)
            .field("speedLimitKmh", &Waypoint::speedLimitKmh)
            .field("reverse", &Waypoint::reverse);
    }
};

}  // namespace bl
