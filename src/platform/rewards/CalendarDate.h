#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace bl {

// A day of the local calendar, written YYYY-MM-DD.
class CalendarDate {
public:
    // Null for anything but a real date in that form ("2026-02-30" is refused).
    static std::optional<CalendarDate> parse(std::string_view text);
    // Today by the device's local clock.
    static CalendarDate today();

    std::string text() const;
    CalendarDate plusDays(int days) const;
    auto operator<=>(const CalendarDate&) const = default;

private:
    explicit CalendarDate(std::chrono::sys_days day) : m_day(day) {}
    std::chrono::sys_days m_day;
};

}  // namespace bl
