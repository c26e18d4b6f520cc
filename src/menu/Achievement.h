#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Reflection.h"
#include "platform/ui/Button.h"

namespace busline {

// The achievements panel: a claim button per milestone, open while the milestone is reached
// and its reward not yet taken.
class Achievement : public bl::Component {
public:
    bl::Handle<bl::Button> claim;
    bl::Handle<bl::Button> claim2;
    bl::Handle<bl::Button> claim3;
    bl::Handle<bl::Button> claim4;
    bl::Handle<bl::Button> claim5;

    void onEnabled() override;
    void onFirstFrame() override;
    void onDestroyed() override;

    static void describe(bl::Table<Achievement>& t) {
        t.field("claim", &Achievement::claim)
            .field("claim2", &Achievement::claim2)
            .field("claim3", &Achievement::claim3)
            .field("claim4", &Achievement::claim4)
            .field("claim5", &Achievement::claim5);
    }

private:
    const bl::Handle<bl::Button>& button(int row) const;
    void CheckAchievements();
    void ClaimReward(int coins, const std::string& claimKey, const bl::Handle<bl::Button>& button);

    bl::Button::ListenerId m_listeners[5] = {};
};

}  // namespace busline
