#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/rewards/CalendarDate.h"
#include "platform/rewards/RewardCalendar.h"

namespace bl {

// Our own seven-day calendar. One claim per local calendar day; the claim on the day after
// the last one pays the next day's prize (after day 7 the week starts again at day 1); after a
// missed day the streak starts again at day 1; a day before the last claim (a clock set back)
// pays nothing and keeps the streak. Its state is two keys of the save.
class LocalRewardCalendar : public RewardCalendar {
public:
    struct Settings {
        std::vector<Reward> rewards = {{"Coins", 100}, {"Coins", 200}, {"Coins", 300},
                                       {"Coins", 400}, {"Coins", 500}, {"Coins", 750},
                                       {"Coins", 1000}};
        std::optional<CalendarDate> today;  // the device's date when none
    };
    static constexpr const char* kLastDateKey = "dailyReward.lastClaimDate";
    static constexpr const char* kLastDayKey = "dailyReward.lastClaimDay";

    // The "rewards" section: {"amounts": [100, 200, 300, 400, 500, 750, 1000],
    // "today": "2026-12-24"}; the date can also be given as --date.
    static Settings read(const nlohmann::json& section, std::vector<std::string>& problems);

    LocalRewardCalendar(Engine& engine, Settings settings);

    const std::vector<Reward>& rewards() const override { return m_settings.rewards; }
    int claimableDay() const override;
    int lastClaimedDay() const override;
    bool claim() override;
    ListenerId addClaimListener(ClaimListener listener) override;
    void removeClaimListener(ListenerId id) override;

    CalendarDate today() const;

private:
    Engine& m_engine;
    Settings m_settings;
    std::map<ListenerId, ClaimListener> m_listeners;
    ListenerId m_nextListener = 1;
};

}  // namespace bl
