/*
 * Draws the reward calendar's state and passes the player's claim to it. The calendar holds the
 * state: Refresh reads it anew when the screen is enabled and after each claim, and nothing but
 * the listener id is kept here. Days count from 1 while the lists count from 0, and day 0 stands
 * for "none". Closing leads on to another scene.
 */
#include "startup/DailyRewardsScreen.h"

#include "platform/core/Color.h"
#include "platform/core/Engine.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/AdsManager.h"
#include "startup/IntegrationDailyRewards.h"

namespace busline {

void DailyRewardsScreen::onEnabled() {
    bl::RewardCalendar* calendar = bl::RewardCalendar::of(engine());
    // The id doubles as the "already listening" mark: a second listener would credit the same
    // claim twice.
    if (calendar && creditClaims && !m_listener) {
        m_listener = calendar->addClaimListener([self = handle<DailyRewardsScreen>()](int day) {
            if (DailyRewardsScreen* me = self.get())
                IntegrationDailyRewards::credit(me->engine(), day);
        });
    }
    Refresh();
}

void DailyRewardsScreen::onDisabled() {
    bl::RewardCalendar* calendar = bl::RewardCalendar::of(engine());
    if (calendar && m_listener) calendar->removeClaimListener(m_listener);
    // Back to 0, so that the next onEnabled can listen again.
    m_listener = 0;
}

void DailyRewardsScreen::Refresh() {
    const bl::RewardCalendar* calendar = bl::RewardCalendar::of(engine());
    const int today = calendar ? calendar->claimableDay() : 0;
    const int last = calendar ? calendar->lastClaimedDay() : 0;
    // The claimable day wins over the last claimed one. With today 3, dayBoxes[2] is marked amber;
    // with today 0 and last 3 the same box turns green; with both 0 no box matches, as i + 1
    // starts at 1.
    const int marked = today ? today : last;
    // An empty list stands in for a missing calendar, so the loops below need no case of their
    // own.
    const auto noRewards = std::vector<bl::RewardCalendar::Reward>();
    const auto& rewards = calendar ? calendar->rewards() : noRewards;
    for (size_t i = 0; i < dayTexts.size(); ++i) {
        bl::Text* t = dayTexts[i].get();
        if (!t) continue;
        // A day with a prize of 50 reads "Day 1" with 50 on a second line; a label beyond the
        // prize list shows the day alone.
        t->text = "Day " + std::to_string(i + 1) +
                  (i < rewards.size() ? "\n" + std::to_string(rewards[i].amount) : std::string());
    }
    for (size_t i = 0; i < dayBoxes.size(); ++i) {
        bl::Image* box = dayBoxes[i].get();
        if (!box) continue;
        const bool isMarked = static_cast<int>(i) + 1 == marked;
        box->color =
            isMarked ? (today ? bl::Color{0.95f, 0.66f, 0.23f, 1} : bl::Color{0.3f, 0.6f, 0.35f, 1})
                     : bl::Color{0.16f, 0.22f, 0.3f, 1};
    }
    if (bl::Button* b = claimButton.get()) b->interactable = today != 0;
    if (bl::Text* s = statusText.get()) {
        if (!calendar) {
            s->text = "The reward calendar is not available.";
        } else if (today) {
            s->text = "Day " + std::to_string(today) + ": claim " +
                      std::to_string(rewards[today - 1].amount) + " coins";
        } else {
            s->text = "Claimed today. Come back tomorrow!";
        }
    }
}

void DailyRewardsScreen::Claim() {
    if (bl::RewardCalendar* calendar = bl::RewardCalendar::of(engine())) calendar->claim();
    // Runs after the claim, so that the box, the button and the status line show the new state.
    Refresh();
}

void DailyRewardsScreen::Close() {
    AdsManager::ask(&AdsManager::ShowInterstitial);
    bl::SceneLoader* loader = engine().system<bl::SceneLoader>();
    if (!loader) return;
    // In a build of 5 scenes, index 3 leads to 4, while index 4 gives 5, which is out of range and
    // falls through to scene 0.
    const int next = engine().activeScene().buildIndex() + 1;
    if (next < static_cast<int>(loader->buildList().size())) {
        loader->load(next);
        return;
    }
    log().info("This is the last scene. Restarting from the first scene.");
    loader->load(0);
}

void DailyRewardsScreen::describe(bl::Table<DailyRewardsScreen>& t) {
    t.field("dayTexts", &DailyRewardsScreen::dayTexts)
        .field("dayBoxes", &DailyRewardsScreen::dayBoxes)
        .field("statusText", &DailyRewardsScreen::statusText)
        .field("claimButton", &DailyRewardsScreen::claimButton)
        .field("creditClaims", &DailyRewardsScreen::creditClaims)
        .operation("Claim", &DailyRewardsScreen::Claim)
        .operation("Close", &DailyRewardsScreen::Close);
}

}  // namespace busline
