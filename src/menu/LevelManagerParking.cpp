/*
 * Registers the first live parking screen and hands a rewarded unlock to it, so that its buttons
 * refresh too; with no live screen only the stored parking progress is raised, within the button
 * count noted at registration.
 */
#include "menu/LevelManagerParking.h"

#include "state/Keys.h"

namespace busline {

bl::Handle<LevelManagerParking> LevelManagerParking::Instance;
int LevelManagerParking::levelButtonCount = 0;

LevelManagerParking::LevelManagerParking()
    : LevelScreen({Keys::ParkingProgress, Modes::ParkingMode, "Parking Level No."}) {}

void LevelManagerParking::onCreate() {
    if (Instance) return;
    Instance = handle<LevelManagerParking>();
    levelButtonCount = static_cast<int>(levelButtons.size());
}

void LevelManagerParking::rewardedUnlock(bl::KeyStore& store) {
    if (LevelManagerParking* screen = Instance.get()) {
        screen->UnlockNextLevel();
        return;
    }
    storeNextLevel(store, Keys::ParkingProgress, levelButtonCount);
}

}  // namespace busline
