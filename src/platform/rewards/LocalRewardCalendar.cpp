#include "platform/rewards/LocalRewardCalendar.h"

#include "platform/core/Engine.h"
#include "platform/core/SettingsReader.h"
#include "platform/store/KeyStore.h"

namespace bl {

LocalRewardCalendar::Settings LocalRewardCalendar::read(const nlohmann::json& section,
                                                        std::vector<std::string>& problems) {
    Settings s;
    SettingsReader r(section, "rewards", problems);
    if (const nlohmann::json* amounts = r.find("amounts")) {
        std::vector<Reward> rewards;
        bool good = amounts->is_array() && !amounts->empty();
        for (const auto& a : good ? *amounts : nlohmann::json::array()) {
            // The type is tested first because get throws on a value that is not a number; the
            // upper limit also keeps the later conversion to int in range.
            if (!a.is_number_integer() || a.get<long long>() < 0 || a.get<long long>() > 1000000) {
                good = false;
                break;
            }
            rewards.push_back({"Coins", a.get<int>()});
        }
        if (good) {
            // One bad amount rejects the whole list, leaving the default rewards in place.
            s.rewards = std::move(rewards);
        } else {
            r.refuse("amounts", "not a list of whole amounts from 0 to 1000000");
        }
    }
    std::string today;
    r.text("today", today);
    if (!today.empty()) {
        s.today = CalendarDate::parse(today);
        if (!s.today) r.refuse("today", "\"" + today + "\" is not a date (YYYY-MM-DD)");
    }
    return s;
}

LocalRewardCalendar::LocalRewardCalendar(Engine& engine, Settings settings)
    : m_engine(engine), m_settings(std::move(settings)) {}

CalendarDate LocalRewardCalendar::today() const {
    return m_settings.today ? *m_settings.today : CalendarDate::today();
}

int LocalRewardCalendar::lastClaimedDay() const {
    const int day = m_engine.store().readInt(kLastDayKey, 0);
    // A stored day outside the current list counts as none: with 7 amounts, a stored 9 reads as 0
    // and the run restarts at day 1.
    return day >= 1 && day <= static_cast<int>(m_settings.rewards.size()) ? day : 0;
}

int LocalRewardCalendar::claimableDay() const {
    if (m_settings.rewards.empty()) return 0;
    auto stored = m_engine.store().describe(kLastDateKey);
    auto last = stored ? CalendarDate::parse(stored->text) : std::nullopt;
    const CalendarDate now = today();
    // A clock set back to the day of the last claim or before it pays nothing and leaves the
    // record as it is, so switching between two dates cannot claim again and again.
    if (last && now <= *last) return 0;
    // A damaged or missing record or a missed day start the week again.
    if (!last || last->plusDays(1) != now || lastClaimedDay() == 0) return 1;
    return lastClaimedDay() % static_cast<int>(m_settings.rewards.size()) + 1;
}

bool LocalRewardCalendar::claim() {
    // Worked out before the writes below, since they change the record it reads; a second claim on
    // the same date then gets 0.
    const int day = claimableDay();
    if (day == 0) return false;
    m_engine.store().writeInt(kLastDayKey, day);
    m_engine.store().writeText(kLastDateKey, today().text());
    // A listener may remove itself or another while being told.
    auto listeners = m_listeners;
    for (auto& [id, listener] : listeners) {
        // The copy keeps the loop valid, while this look into the live map skips a listener
        // removed during the round.
        if (m_listeners.count(id) && listener) listener(day);
    }
    return true;
}

RewardCalendar::ListenerId LocalRewardCalendar::addClaimListener(ClaimListener listener) {
    const ListenerId id = m_nextListener++;
    m_listeners[id] = std::move(listener);
    return id;
}

void LocalRewardCalendar::removeClaimListener(ListenerId id) { m_listeners.erase(id); }

}  // namespace bl
