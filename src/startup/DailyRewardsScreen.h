#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/rewards/RewardCalendar.h"

namespace bl {
class Button;
class Text;
class Image;
}  // namespace bl

namespace busline {

// The reward calendar's screen: a box a day with its prize, today's box marked, a claim button
// and a close button. With `creditClaims` on, the screen credits claims itself; the scene holds
// that or an IntegrationDailyRewards, not both, so a claim pays once.
class DailyRewardsScreen : public bl::Component {
public:
    std::vector<bl::Handle<bl::Text>> dayTexts;   // one a calendar day
    std::vector<bl::Handle<bl::Image>> dayBoxes;  // one a calendar day; today's is marked
    bl::Handle<bl::Text> statusText;
    bl::Handle<bl::Button> claimButton;
    bool creditClaims = false;

    // Refreshes the screen and, with `creditClaims`, listens to the calendar's claims.
    void onEnabled() override;
    void onDisabled() override;

    // The claim button: claims today's prize and refreshes the screen.
    void Claim();
    // The close button: an interstitial, then the next scene of the build (the first one when
    // this is the last).
    void Close();

    static void describe(bl::Table<DailyRewardsScreen>& t);

private:
    void Refresh();

    bl::RewardCalendar::ListenerId m_listener = 0;
};

}  // namespace busline
