#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Reflection.h"

namespace bl {
class Text;
}

namespace busline {

// A line of the completion panel: how long the player took over the level (the level time
// less the time left), as " 02:41", written once the level timer has recorded a completion.
class TimeTakenLabel : public bl::Component {
public:
    bl::Handle<bl::Text> label;

    // Reads the level timer.
    void onFrame() override;

    static void describe(bl::Table<TimeTakenLabel>& t);
};

}  // namespace busline
