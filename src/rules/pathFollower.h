#pragma once

#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Object.h"
#include "platform/core/Reflection.h"

namespace busline {

// A passenger figure walking to the bus door (or out of it). At its last waypoint a boarding
// walker hands over to the passengers seated in the bus and vanishes; one leaving the bus has
// emptied those seats as it set off. A walker given `doors` (the animators of the buses that may
// stand at its stop) waits where it stands until one of them has `doorFlag` set, the doors open,
// and then walks on to the end whatever the doors do; without doors it sets off at once.
class pathFollower : public bl::Component {
public:
    float Speed = 0;
    float Speed1 = 0;
    float Distance = 0;
    std::vector<bl::ObjectHandle> Way;
    int count = 0;
    bl::ObjectHandle start_point;
    std::vector<bl::ObjectHandle> sittingPassengers;
    bool exitBus = false;
    std::vector<bl::Handle<bl::Animator>> doors;
    std::string doorFlag = "open";

    // Before the first frame: the walker shows itself; one leaving the bus empties the seats.
    void onFirstFrame() override;
    void onFrame() override;

    static void describe(bl::Table<pathFollower>& t) {
        t.field("Speed", &pathFollower::Speed)
            .field("Speed1", &pathFollower::Speed1)
            .field("Distance", &pathFollower::Distance)
            .field("Way", &pathFollower::Way)
            .field("count", &pathFollower::count)
            .field("start_point", &pathFollower::start_point)
            .field("sittingPassengers", &pathFollower::sittingPassengers)
            .field("exitBus", &pathFollower::exitBus)
            .field("doors", &pathFollower::doors)
            .field("doorFlag", &pathFollower::doorFlag)
            .field("setOff", &pathFollower::m_setOff);
    }

private:
    void seatPassengers(bool seated) const;
    bool doorsOpen() const;

    bool m_setOff = false;
};

}  // namespace busline
