/*
 * Keeps one button count per progress key in a system owned by the engine; recording a key again
 * replaces its earlier count.
 */
#include "menu/LevelScreenCounts.h"

#include "platform/core/Engine.h"

namespace busline {

LevelScreenCounts& LevelScreenCounts::of(bl::Engine& engine) {
    return engine.need<LevelScreenCounts>();
}

void LevelScreenCounts::record(std::string_view progressKey, int buttonCount) {
    m_counts.insert_or_assign(std::string(progressKey), buttonCount);
}

int LevelScreenCounts::count(std::string_view progressKey) const {
    auto it = m_counts.find(progressKey);
    return it == m_counts.end() ? 0 : it->second;
}

}  // namespace busline
