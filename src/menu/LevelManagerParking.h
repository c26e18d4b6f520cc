/*
 * Ties the shared level screen to the parking progress key, mode and analytics prefix, and reuses
 * LevelScreen's table of fields and operations.
 */
#pragma once

#include "menu/RegisteredLevelScreen.h"
#include "state/Keys.h"

namespace busline {

// The parking level-selection screen.
class LevelManagerParking : public RegisteredLevelScreen<LevelManagerParking> {
public:
    static constexpr ModeKeys keys{Keys::ParkingProgress, Modes::ParkingMode, "Parking Level No."};

    static void describe(bl::Table<LevelManagerParking>& t) { t.inherit<LevelScreen>(); }
};

}  // namespace busline
