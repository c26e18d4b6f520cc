/*
 * Rewrites its label on each frame while the timer's isLevelComplete is set; the count stands
 * still by then, so the text does too.
 */
#include "hud/TimeTakenLabel.h"

#include "hud/TimeManager.h"
#include "platform/ui/Text.h"

namespace busline {

void TimeTakenLabel::describe(bl::Table<TimeTakenLabel>& t) {
    t.field("label", &TimeTakenLabel::label);
}

void TimeTakenLabel::onFrame() {
    const TimeManager* timer = TimeManager::Instance.get();
    bl::Text* text = label.get();
    if (!timer || !text || !timer->isLevelComplete) return;
    text->text = " " + TimeManager::FormatTime(timer->secondsTaken());
}

}  // namespace busline
