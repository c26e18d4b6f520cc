/*
 * Ties the shared level screen to the city progress key, mode and analytics prefix, and reuses
 * LevelScreen's table of fields and operations.
 */
#pragma once

#include "menu/RegisteredLevelScreen.h"
#include "state/Keys.h"

namespace busline {

// The city level-selection screen.
class LevelManager : public RegisteredLevelScreen<LevelManager> {
public:
    static constexpr ModeKeys keys{Keys::CityProgress, Modes::CityMode, "City Mode Level No."};

    static void describe(bl::Table<LevelManager>& t) { t.inherit<LevelScreen>(); }
};

}  // namespace busline
