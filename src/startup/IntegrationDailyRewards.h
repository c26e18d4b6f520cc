#pragma once

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/rewards/RewardCalendar.h"

namespace busline {

// Credits each claimed daily prize to the coin balance while it is enabled.
class IntegrationDailyRewards : public bl::Component {
public:
    // Listens to the calendar's claims.
    void onEnabled() override;
    // Stops listening.
    void onDisabled() override;

    void OnClaimPrizeDailyRewards(int day);

    // "TotalCash" rises by the amount of the claimed day's prize; an unknown day pays nothing.
    static void credit(bl::Engine& engine, int day);

    static void describe(bl::Table<IntegrationDailyRewards>& t);

private:
    bl::RewardCalendar::ListenerId m_listener = 0;
};

}  // namespace busline
