/*
 * Adds up each frame's delta time and writes the total to a label through TimeManager's format.
 */
#include "hud/DrivingClock.h"

#include "hud/TimeManager.h"
#include "platform/core/Engine.h"
#include "platform/ui/Text.h"

namespace busline {

void DrivingClock::describe(bl::Table<DrivingClock>& t) {
    t.field("label", &DrivingClock::label)
        .field("seconds", &DrivingClock::seconds, &DrivingClock::setSeconds);
}

// Returns the reason for a refusal and leaves seconds as it was; an empty string means the value
// was taken, zero included.
std::string DrivingClock::setSeconds(float value) {
    if (value < 0) return "a time driven cannot be negative";
    seconds = value;
    return {};
}

void DrivingClock::onEnabled() { write(); }

void DrivingClock::onFrame() {
    seconds += static_cast<float>(clock().deltaTime);
    write();
}

void DrivingClock::write() {
    if (bl::Text* text = label.get()) text->text = TimeManager::FormatTime(seconds);
}

}  // namespace busline
