#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Reflection.h"

namespace busline {

// The scripted-city level selection screen. Its level index lives for the whole run: the
// screen's buttons set it and the scripted city advances it.
class LevelSelection : public bl::Component {
public:
    static int32_t Level;

    std::vector<bl::ObjectHandle> Lockbtn;    // the lock overlays, one a level
    std::vector<bl::ObjectHandle> UnLockbtn;  // the level buttons, one a level
    bl::ObjectHandle LevelPanel;
    bl::ObjectHandle LoadingPanel;

    // Before the screen's first frame: time runs, the stored mute flag is applied and the
    // unlocked levels are opened.
    void onFirstFrame() override;

    void LevelSelect(int No);

    static void describe(bl::Table<LevelSelection>& t) {
        t.field("Lockbtn", &LevelSelection::Lockbtn)
            .field("UnLockbtn", &LevelSelection::UnLockbtn)
            .field("LevelPanel", &LevelSelection::LevelPanel)
            .field("LoadingPanel", &LevelSelection::LoadingPanel)
            .operation("LevelSelect", &LevelSelection::LevelSelect);
    }
};

}  // namespace busline
