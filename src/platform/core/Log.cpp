/*
 * Stores each line in a bounded queue, copying it to an optional stream first, and answers
 * substring searches over the lines still kept.
 */
#include "platform/core/Log.h"

#include <algorithm>
#include <ostream>

namespace bl {

void Log::write(LogLevel level, std::string text) {
    if (m_echo) *m_echo << '[' << levelName(level) << "] " << text << '\n';
    if (m_lines.size() == kKeep) m_lines.pop_front();
    m_lines.push_back({level, std::move(text)});
}

bool Log::contains(std::string_view text) const { return count(text) > 0; }

// Counts lines, not occurrences: a line holding the text twice adds one, and dropped lines no
// longer count.
size_t Log::count(std::string_view text) const {
    return static_cast<size_t>(std::count_if(m_lines.begin(), m_lines.end(), [&](const Line& l) {
        return l.text.find(text) != std::string::npos;
    }));
}

const char* Log::levelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "info";
}

}  // namespace bl
