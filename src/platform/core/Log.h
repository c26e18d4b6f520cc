#pragma once

#include <deque>
#include <iosfwd>
#include <string>
#include <string_view>

namespace bl {

enum class LogLevel { Info, Warning, Error };

// The console: every line the game writes, kept so tests and scenarios can read them back.
class Log {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };

    void info(std::string text) { write(LogLevel::Info, std::move(text)); }
    void warning(std::string text) { write(LogLevel::Warning, std::move(text)); }
    void error(std::string text) { write(LogLevel::Error, std::move(text)); }
    void write(LogLevel level, std::string text);

    const std::deque<Line>& lines() const { return m_lines; }
    bool contains(std::string_view text) const;
    size_t count(std::string_view text) const;
    void clear() { m_lines.clear(); }

    // Lines are also printed here as they are written (nothing when null).
    void echoTo(std::ostream* out) { m_echo = out; }

    static const char* levelName(LogLevel level);

private:
    // Long runs must not grow without bound; the oldest lines go first.
    static constexpr size_t kKeep = 100000;
    std::deque<Line> m_lines;
    std::ostream* m_echo = nullptr;
};

}  // namespace bl
