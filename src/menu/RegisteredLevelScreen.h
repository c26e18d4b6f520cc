#pragma once

#include "menu/LevelScreen.h"
#include "menu/LevelScreenCounts.h"
#include "platform/core/Engine.h"
#include "platform/core/Handle.h"

namespace busline {

// What the city, parking and off-road screens share beyond the screen itself: each class keeps
// its own registered instance and its own rewarded unlock; the engine keeps its button count
// for the run. `Screen` names its keys in a static `keys`.
template <class Screen>
class RegisteredLevelScreen : public LevelScreen {
public:
    static inline bl::Handle<Screen> Instance;

    // Registers the screen when no live one is registered.
    void onCreate() override {
        if (Instance) return;
        Instance = handle<Screen>();
        LevelScreenCounts::of(engine()).record(Screen::keys.progressKey,
                                               static_cast<int>(levelButtons.size()));
    }

    // A rewarded skip: on the live screen, or on the stored progress once the menu is gone.
    // Before any screen was registered in the run nothing happens.
    static void rewardedUnlock(bl::Engine& engine) {
        if (Screen* screen = Instance.get()) {
            screen->UnlockNextLevel();
            return;
        }
        storeNextLevel(engine.store(), Screen::keys.progressKey,
                       LevelScreenCounts::of(engine).count(Screen::keys.progressKey));
    }

protected:
    RegisteredLevelScreen() : LevelScreen(Screen::keys) {}
};

}  // namespace busline
