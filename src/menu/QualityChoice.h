#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Reflection.h"

namespace bl {
class Text;
}

namespace busline {

// The settings panel's Quality row: Auto lets the automatic quality choose for the device, Low,
// Medium and High force a level through "QualityOverride"; either applies at once.
class QualityChoice : public bl::Component {
public:
    // Stored for Auto: no level, so the device's figures decide.
    static constexpr int kAuto = -1;

    bl::Handle<bl::Text> label;  // "Quality\nAuto (High)"

    // Shows the choice the save holds.
    void onFirstFrame() override;

    // -1 for Auto, otherwise the level 0 to 2.
    void Choose(int level);

    static void describe(bl::Table<QualityChoice>& t);

private:
    void show();
};

}  // namespace busline
