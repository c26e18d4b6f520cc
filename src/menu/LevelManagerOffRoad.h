#pragma once

#include "menu/LevelScreen.h"
#include "platform/core/Handle.h"

namespace busline {

// The off-road level-selection screen.
class LevelManagerOffRoad : public LevelScreen {
public:
    static bl::Handle<LevelManagerOffRoad> Instance;
    // The registered screen's button count; it stays known after the menu has been left, so a
    // skip paid out inside a level still unlocks within the screen's levels.
    static int levelButtonCount;

    LevelManagerOffRoad();

    // Registers the screen when no live one is registered.
    void onCreate() override;

    // A rewarded skip: on the live screen, or on the stored progress once the menu is gone.
    // Before any screen was registered in the run nothing happens.
    static void rewardedUnlock(bl::KeyStore& store);

    static void describe(bl::Table<LevelManagerOffRoad>& t) { t.inherit<LevelScreen>(); }
};

}  // namespace busline
