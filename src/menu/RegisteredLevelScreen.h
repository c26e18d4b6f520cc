#pragma once

#include "menu/LevelScreen.h"
#include "platform/core/Handle.h"

namespace busline {

// What the city, parking and off-road screens share beyond the screen itself: each class keeps
// its own registered instance and button count, and its own rewarded unlock. `Screen` names
// its keys in a static `keys`.
template <class Screen>
class RegisteredLevelScreen : public LevelScreen {
public:
    static inline bl::Handle<Screen> Instance;
    // The registered screen's button count; it stays known after the menu has been left, so a
    // skip paid out inside a level still unlocks within the screen's levels.
    static inline int levelButtonCount = 0;

    // Registers the screen when no live one is registered.
    void onCreate() override {
        if (Instance) return;
        Instance = handle<Screen>();
        levelButtonCount = static_cast<int>(levelButtons.size());
    }

    // A rewarded skip: on the live screen, or on the stored progress once the menu is gone.
    // Before any screen was registered in the run nothing happens.
    static void rewardedUnlock(bl::KeyStore& store) {
        if (Screen* screen = Instance.get()) {
            screen->UnlockNextLevel();
            return;
        }
        storeNextLevel(store, Screen::keys.progressKey, levelButtonCount);
    }

protected:
    RegisteredLevelScreen() : LevelScreen(Screen::keys) {}
};

}  // namespace busline
