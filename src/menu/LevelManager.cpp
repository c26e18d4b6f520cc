/*
 * Registers the first live city screen and applies a rewarded unlock through it, which also
 * refreshes its buttons; with no live screen the unlock goes straight to the stored city progress,
 * limited by the button count.
 */
#include "menu/LevelManager.h"

#include "state/Keys.h"

namespace busline {

bl::Handle<LevelManager> LevelManager::Instance;
int LevelManager::levelButtonCount = 0;

LevelManager::LevelManager()
    : LevelScreen({Keys::CityProgress, Modes::CityMode, "City Mode Level No."}) {}

void LevelManager::onCreate() {
    if (Instance) return;
    Instance = handle<LevelManager>();
    levelButtonCount = static_cast<int>(levelButtons.size());
}

void LevelManager::rewardedUnlock(bl::KeyStore& store) {
    if (LevelManager* screen = Instance.get()) {
        screen->UnlockNextLevel();
        return;
    }
    storeNextLevel(store, Keys::CityProgress, levelButtonCount);
}

}  // namespace busline
