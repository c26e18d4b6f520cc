#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Reflection.h"
#include "state/Modes.h"

namespace bl {
class KeyStore;
}

namespace busline {

// One level-selection screen of a timed mode: a button a level, unlocked up to the mode's
// stored progress. The city, parking and off-road screens differ only in their keys.
class LevelScreen : public bl::Component {
public:
    // What tells the three screens apart.
    struct ModeKeys {
        const char* progressKey;
        Modes mode;
        const char* eventPrefix;
    };

    std::vector<bl::ObjectHandle> levelButtons;  // index = level index; first child = lock icon
    bl::ObjectHandle loading;

    // Before the first frame of the screen: the mode is chosen and the buttons refreshed.
    void onFirstFrame() override;

    void UnlockNextLevel();
    void LevelSelection(int levelIndex);

    // The rewarded unlock on the store alone: one more level while it stays below the number of
    // buttons. True when the progress rose.
    static bool storeNextLevel(bl::KeyStore& store, const char* progressKey, int buttonCount);

    static void describe(bl::Table<LevelScreen>& t);

protected:
    explicit LevelScreen(ModeKeys keys) : m_keys(keys) {}

private:
    void UpdateLevelButtons();

    ModeKeys m_keys;
};

}  // namespace busline
