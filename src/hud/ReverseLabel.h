#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Reflection.h"

namespace bl {
class Text;
class VehicleController;
}  // namespace bl

namespace busline {

// A HUD line under the speedometer that says "Reverse" while the bus being driven goes
// backwards: the speed line shows how fast, never which way.
class ReverseLabel : public bl::Component {
public:
    // One vehicle a garage bus, in garage order, as the speedometer counts them.
    std::vector<bl::Handle<bl::VehicleController>> targets;
    bl::Handle<bl::Text> label;

    // Reads which way the bus is going.
    void onFrame() override;

    static void describe(bl::Table<ReverseLabel>& t);
};

}  // namespace busline
