#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Reflection.h"

namespace busline {

// On the city bus: arrows it touches vanish, stop locks follow it in and out, and the finish
// zone is the last stop, where the bus is parked, shown in the end cut-scene and the level won.
class Player_Script : public bl::Component {
public:
    std::vector<bl::ObjectHandle> player_Position;  // where the bus parks, per city level

    // Seconds each city level's end cut-scene plays.
    static constexpr float levelWaitTimes[12] = {9, 15, 8, 17, 15, 10, 15, 17, 8, 10, 10, 18};

    // The last-stop sequence; starting it is the caller's business.
    bl::Sequence LastStop();

    void onTriggerEntered(bl::Object& other) override;
    void onTriggerLeft(bl::Object& other) override;

    static void describe(bl::Table<Player_Script>& t);

private:
    void reachFinish(bl::Object& finish);
};

}  // namespace busline
