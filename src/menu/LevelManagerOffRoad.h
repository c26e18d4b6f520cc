/*
 * Ties the shared level screen to the off-road progress key, mode and analytics prefix, and reuses
 * LevelScreen's table of fields and operations.
 */
#pragma once

#include "menu/RegisteredLevelScreen.h"
#include "state/Keys.h"

namespace busline {

// The off-road level-selection screen.
class LevelManagerOffRoad : public RegisteredLevelScreen<LevelManagerOffRoad> {
public:
    static constexpr ModeKeys keys{Keys::OffRoadProgress, Modes::OffRoad, "OffRoad Level No."};

    static void describe(bl::Table<LevelManagerOffRoad>& t) { t.inherit<LevelScreen>(); }
};

}  // namespace busline
