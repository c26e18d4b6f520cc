/*
 * Registers the first live off-road screen and sends a rewarded unlock to it, so that its buttons
 * refresh too; with no live screen only the stored off-road progress is raised, within the button
 * count noted at registration.
 */
#include "menu/LevelManagerOffRoad.h"

#include "state/Keys.h"

namespace busline {

bl::Handle<LevelManagerOffRoad> LevelManagerOffRoad::Instance;
int LevelManagerOffRoad::levelButtonCount = 0;

LevelManagerOffRoad::LevelManagerOffRoad()
    : LevelScreen({Keys::OffRoadProgress, Modes::OffRoad, "OffRoad Level No."}) {}

void LevelManagerOffRoad::onCreate() {
    if (Instance) return;
    Instance = handle<LevelManagerOffRoad>();
    levelButtonCount = static_cast<int>(levelButtons.size());
}

void LevelManagerOffRoad::rewardedUnlock(bl::KeyStore& store) {
    if (LevelManagerOffRoad* screen = Instance.get()) {
        screen->UnlockNextLevel();
        return;
    }
    storeNextLevel(store, Keys::OffRoadProgress, levelButtonCount);
}

}  // namespace busline
