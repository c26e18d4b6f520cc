#pragma once

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace bl {

// Turns its object slowly about its up axis, as a showroom's turntable does; real time, so it
// keeps turning whatever the game's time scale.
class Turntable : public Component {
public:
    float degreesPerSecond = 12;

    // Turns the object by this frame's share of a turn.
    void onFrame() override;

    static void describe(Table<Turntable>& t) {
        t.field("degreesPerSecond", &Turntable::degreesPerSecond);
    }
};

}  // namespace bl
