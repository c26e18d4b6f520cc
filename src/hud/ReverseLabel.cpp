/*
 * Looks up the vehicle at the current player's index each frame and sets the label from its
 * forward speed.
 */
#include "hud/ReverseLabel.h"

#include "platform/ui/Text.h"
#include "platform/vehicle/VehicleController.h"
#include "state/CommonInfo.h"

namespace busline {

namespace {

// Below this (m/s backwards) the bus is only rocking on its springs.
constexpr float kReversing = 0.3f;

}  // namespace

void ReverseLabel::describe(bl::Table<ReverseLabel>& t) {
    t.field("targets", &ReverseLabel::targets).field("label", &ReverseLabel::label);
}

void ReverseLabel::onFrame() {
    bl::Text* text = label.get();
    if (!text) return;
    const int i = CommonInfo::currentPlayer;
    // An index outside the list gives null, as an empty handle does, and the label is then blank.
    const bl::VehicleController* bus = i >= 0 && i < static_cast<int>(targets.size())
                                           ? targets[static_cast<size_t>(i)].get()
                                           : nullptr;
    // Backwards is negative: -0.5 shows the word, -0.2 does not.
    text->text = bus && bus->forwardSpeed() < -kReversing ? "Reverse" : "";
}

}  // namespace busline
