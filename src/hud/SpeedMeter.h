#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Object.h"
#include "platform/core/Reflection.h"

namespace bl {
class RigidBody;
class Text;
}  // namespace bl

namespace busline {

// The HUD speedometer: the speed of the bus being driven as a line of text and as a needle.
class SpeedMeter : public bl::Component {
public:
    // One body a garage bus, in garage order.
    std::vector<bl::Handle<bl::RigidBody>> targets;
    float maxSpeed = 0;  // km/h at the needle's end stop
    float minSpeedArrowAngle = 0;
    float maxSpeedArrowAngle = 0;
    bl::Handle<bl::Text> speedLabel;
    bl::ObjectHandle arrow;

    // Reads the bus's speed and shows it.
    void onFrame() override;

    static void describe(bl::Table<SpeedMeter>& t);
};

}  // namespace busline
