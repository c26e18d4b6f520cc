/*
 * Turns the calendar's claim events into coins in the key store while the component is enabled.
 * The crediting itself is a static function, so that DailyRewardsScreen can use the same rule
 * without an instance.
 */
#include "startup/IntegrationDailyRewards.h"

#include "platform/core/Engine.h"
#include "state/SaveRules.h"

namespace busline {

void IntegrationDailyRewards::credit(bl::Engine& engine, int day) {
    const bl::RewardCalendar* calendar = bl::RewardCalendar::of(engine);
    if (!calendar) return;
    const auto& rewards = calendar->rewards();
    // Days count from 1: with 7 prizes, day 7 pays rewards[6], while 0 and 8 pay nothing.
    if (day < 1 || day > static_cast<int>(rewards.size())) return;
    SaveRules::addCoins(engine.store(), rewards[day - 1].amount);
}

void IntegrationDailyRewards::onEnabled() {
    bl::RewardCalendar* calendar = bl::RewardCalendar::of(engine());
    // One listener at most, as a second one would pay each claim twice.
    if (!calendar || m_listener) return;
    m_listener = calendar->addClaimListener([self = handle<IntegrationDailyRewards>()](int day) {
        if (IntegrationDailyRewards* me = self.get()) me->OnClaimPrizeDailyRewards(day);
    });
}

void IntegrationDailyRewards::onDisabled() {
    bl::RewardCalendar* calendar = bl::RewardCalendar::of(engine());
    if (calendar && m_listener) calendar->removeClaimListener(m_listener);
    m_listener = 0;
}

void IntegrationDailyRewards::OnClaimPrizeDailyRewards(int day) { credit(engine(), day); }

void IntegrationDailyRewards::describe(bl::Table<IntegrationDailyRewards>& t) {
    t.operation("OnClaimPrizeDailyRewards", &IntegrationDailyRewards::OnClaimPrizeDailyRewards);
}

}  // namespace busline
