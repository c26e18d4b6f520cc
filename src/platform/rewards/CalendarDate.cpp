/*
 * Converts between YYYY-MM-DD text, the local clock and a count of days. Parsing and reading the
 * clock both go through a year, month and day before becoming that count, which makes comparing
 * dates and adding days plain integer work.
 */
#include "platform/rewards/CalendarDate.h"

#include <cstdio>
#include <ctime>

namespace bl {

std::optional<CalendarDate> CalendarDate::parse(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    int parts[3] = {0, 0, 0};
    // Each pair is a start and a length: "2026-03-09" yields 2026, 3 and 9.
    const std::pair<size_t, size_t> spans[3] = {{0, 4}, {5, 2}, {8, 2}};
    for (int i = 0; i < 3; ++i) {
        for (size_t k = 0; k < spans[i].second; ++k) {
            const char c = text[spans[i].first + k];
            if (c < '0' || c > '9') return std::nullopt;
            parts[i] = parts[i] * 10 + (c - '0');
        }
    }
    const std::chrono::year_month_day ymd{std::chrono::year(parts[0]),
                                          std::chrono::month(static_cast<unsigned>(parts[1])),
                                          std::chrono::day(static_cast<unsigned>(parts[2]))};
    // Digits alone do not make a date: month 13 or 30 February gets this far and is refused here.
    if (!ymd.ok()) return std::nullopt;
    return CalendarDate(std::chrono::sys_days(ymd));
}

CalendarDate CalendarDate::today() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    // The tm fields count years from 1900 and months from 0, so 126 and 2 mean March 2026.
    const std::chrono::year_month_day ymd{std::chrono::year(tm.tm_year + 1900),
                                          std::chrono::month(static_cast<unsigned>(tm.tm_mon + 1)),
                                          std::chrono::day(static_cast<unsigned>(tm.tm_mday))};
    return CalendarDate(std::chrono::sys_days(ymd));
}

std::string CalendarDate::text() const {
    const std::chrono::year_month_day ymd(m_day);
    char out[16];
    std::snprintf(out, sizeof out, "%04d-%02u-%02u", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
    return out;
}

CalendarDate CalendarDate::plusDays(int days) const {
    // Month ends carry over: 2026-02-28 plus 1 is 2026-03-01.
    return CalendarDate(m_day + std::chrono::days(days));
}

}  // namespace bl
